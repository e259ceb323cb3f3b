"""A bot plays level 20 (the brick breaker) on the real binary until it is won: it reads the
bricks and the launch ball from `state`, aims by dragging towards a brick, lets go, and waits
for the volley to end, calling the balls back when one drags on."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game  # noqa: E402
from solvers.bricks import BOARD, clear_field, look  # noqa: E402

MAX_VOLLEYS = 40


def main(binary):
    rng = random.Random(20)
    passed, failed = 0, 0
    with Game(binary, seed=20) as g:
        g.tap_node("Canvas/Game/homeScene/startBt")
        g.ok("wait 3")
        g.tap_node("Canvas/Game/levelScene/LevelContain/level20")
        s, balls, bricks, recall = look(g)
        assert s["lv"] == 20 and s["type"] == 10, (s["lv"], s["type"])
        assert len(bricks) == 12 and all(life == 16 for life, _ in bricks), bricks
        assert len(balls) == 1 and not recall
        won, volleys, recalls = clear_field(g, rng, MAX_VOLLEYS)
        g.ok("wait 2")  # the win sequence after the last brick
        s = g.state()
        checks = [
            ("won within %d volleys" % MAX_VOLLEYS, won),
            ("result panel shown", s["result"]),
            ("stat20 saved", s["settings"].get("stat20") == 1),
            ("no brick left", not [n for n in s["nodes"] if n["path"].startswith(BOARD)
                                   and n["path"].endswith("/countLife")]),
        ]
        # The level list shows level 20 solved.
        g.tap_node("Canvas/Game/resultP/mainBt")
        button = g.node("Canvas/Game/levelScene/LevelContain/level20")
        checks.append(("level button green", button and button["sprite"] == "UI/level_solved"))
        for name, ok in checks:
            if ok:
                passed += 1
            else:
                failed += 1
                print("FAILED:", name)
        print(f"bot: {volleys} volleys, {recalls} recalls")
        assert g.close() == 0
    print(f"e2e bricks bot: {passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

"""A bot plays level 20 (the brick breaker) on the real binary until it is won: it reads the
bricks and the launch ball from `state`, aims by dragging towards a brick, lets go, and waits
for the volley to end, calling the balls back when one drags on."""
import math
import os
import random
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game  # noqa: E402

PANEL = "Canvas/Game/gameScene/types/breakBricksControl"
BOARD = PANEL + "/playArea/stage/boardBrick/"
BALL = re.compile(re.escape(PANEL + "/playArea/stage/ballT/") + r"\d+$")
RECALL = PANEL + "/downBt"
MAX_VOLLEYS = 40
RECALL_AFTER = 12.0  # seconds of a volley before the bot calls the balls back


def centre(n):
    x, y, w, h = n["rect"]
    return x + w / 2, y + h / 2


def look(g):
    s = g.state()
    balls = [n for n in s["nodes"] if BALL.match(n["path"])]
    bricks = [(int(n["text"]), centre(n)) for n in s["nodes"]
              if n["path"].startswith(BOARD) and n["path"].endswith("/countLife")]
    recall = g.node(RECALL, s) is not None
    return s, balls, bricks, recall


def aim_at(ball, target, rng):
    """A point towards the target (a little off it), kept within 75 degrees of straight up."""
    bx, by = ball
    tx, ty = target[0] + rng.uniform(-30, 30), target[1] + rng.uniform(-10, 10)
    dx, dy = tx - bx, by - ty  # dy > 0: above the ball
    angle = math.degrees(math.atan2(dx, max(dy, 1.0)))
    angle = max(-75.0, min(75.0, angle))
    r = 300
    return bx + r * math.sin(math.radians(angle)), by - r * math.cos(math.radians(angle))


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
        volleys, recalls, won = 0, 0, False
        while volleys < MAX_VOLLEYS and not won:
            s, balls, bricks, recall = look(g)
            assert len(balls) == 1 and not recall, (len(balls), recall)
            ball = centre(balls[0])
            # Mostly the weakest brick, now and then any: spreads the hits.
            bricks.sort()
            target = bricks[0][1] if rng.random() < 0.7 else rng.choice(bricks)[1]
            x, y = aim_at(ball, target, rng)
            g.ok(f"drag {ball[0]:.1f} {ball[1] - 120:.1f} {x:.1f} {y:.1f} 6")
            volleys += 1
            waited = 0.0
            while True:
                g.ok("wait 0.5")
                waited += 0.5
                s, balls, bricks, recall = look(g)
                if s["result"]:
                    won = True
                    break
                if not recall and len(balls) == 1 and waited >= 1.0:
                    break  # every ball is down; the last ones have slid over
                if recall and waited >= RECALL_AFTER:
                    g.tap_node(RECALL, s)
                    recalls += 1
                    g.ok("wait 0.5")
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

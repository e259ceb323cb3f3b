"""Plays the five matchstick levels on the real binary: the solver's moves as drags, then check.

Usage: e2e_matchsticks.py FIFTY_BINARY SOLVER_BINARY
The solver prints the fewest moves of every matchstick level; each is replayed by finding the
matchsticks by their slot names in `state` and dragging one onto the other. A second game wins
levels 3 and 49 by paid hints alone.
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game, Results, close_interstitial, watch_hint  # noqa: E402

PANEL = "Canvas/Game/gameScene/types/matchPuzzleScr/"
WRONG = "Canvas/Game/gameScene/wrong"
results = Results()
check = results.check


def centre(g, name, state=None):
    n = g.node(PANEL + name, state)
    assert n is not None, "no matchstick " + name
    x, y, w, h = n["rect"]
    return x + w / 2, y + h / 2, n


def empty_slots(state):
    return sorted(int(n["name"]) for n in state["nodes"]
                  if n["path"].startswith(PANEL) and n["path"].count("/") == PANEL.count("/")
                  and n["name"].isdigit() and not n["image"])


def drag(g, a, b):
    s = g.state()
    x1, y1, na = centre(g, str(a), s)
    x2, y2, nb = centre(g, str(b), s)
    assert na["image"] and not nb["image"], "%d is not lit or %d is not empty" % (a, b)
    g.ok("drag %.1f %.1f %.1f %.1f 12" % (x1, y1, x2, y2))
    s = g.state()
    assert g.node(PANEL + str(b), s)["image"], "nothing landed on slot %d" % b
    assert not g.node(PANEL + str(a), s)["image"], "slot %d is not empty after the move" % a


def moves_text(g):
    return g.node(PANEL + "counterPill/moves")["text"]


def play(g, level):
    n, limit, moves = level["level"], level["limit"], level["moves"]
    g.ok("level %d" % n)
    s = g.state()
    assert s["lv"] == n and s["type"] == 1, (s["lv"], s["type"])
    assert g.node(PANEL + "t", s)["text"] == "Move %d match to fix the equation" % limit
    # A check before any move is wrong, and the board stays as it was.
    start = empty_slots(s)
    g.tap_node(PANEL + "checkBt")
    s = g.state()
    assert g.node(WRONG, s) is not None, "no wrong mark for %s" % level["shown"]
    assert empty_slots(s) == start
    g.ok("wait 1.2")
    # The solution, then a revert and the solution again: the full limit is back.
    for a, b in moves:
        drag(g, a, b)
    unit = "move" if limit == 1 else "moves"
    assert moves_text(g) == "%d / %d %s" % (limit, limit, unit), moves_text(g)
    g.tap_node(PANEL + "revertBt")
    assert empty_slots(g.state()) == start, "revert did not restore the start"
    assert moves_text(g) == "0 / %d %s" % (limit, unit), moves_text(g)
    for a, b in moves:
        drag(g, a, b)
    g.tap_node(PANEL + "checkBt")
    g.ok("wait 1.5")
    s = g.state()
    assert s["settings"].get("stat%d" % n) == 1, s["settings"]
    assert s["result"], "no result panel after level %d" % n


def beyond_the_limit(g):
    g.ok("level 3")
    drag(g, 5, 2)
    s = g.state()
    x1, y1, _ = centre(g, "4", s)
    x2, y2, _ = centre(g, "11", s)
    g.ok("drag %.1f %.1f %.1f %.1f 12" % (x1, y1, x2, y2))
    assert empty_slots(g.state()) == [5, 8, 11], empty_slots(g.state())


def by_hints(g, n):
    """Level n won by paid hints alone: each makes a matchstick glow and outlines its slot, the
    bot drags it there, until the hint points at the check button."""
    g.ok("level %d" % n)
    for _ in range(4):
        watch_hint(g)
        s = g.state()
        if g.node(PANEL + "checkBt/glow", s):
            break
        under = [x for x in s["nodes"] if x["path"].startswith(PANEL)]
        # Paths P/<slot>/glow and P/<slot>/slot: the slot number is the middle part.
        glowing = [x["path"].split("/")[-2] for x in under if x["path"].endswith("/glow")]
        targets = [x["path"].split("/")[-2] for x in under if x["path"].endswith("/slot")
                   and x["sprite"] == "Matchsticks/slot_target"]
        assert len(glowing) == 1 and len(targets) == 1, (glowing, targets)
        drag(g, int(glowing[0]), int(targets[0]))
    else:
        raise AssertionError("the hints never pointed at the check button")
    g.tap_node(PANEL + "checkBt")
    g.ok("wait 1.2")
    close_interstitial(g)
    g.ok("wait 1.5")
    assert g.state()["settings"].get("stat%d" % n) == 1, "hints alone did not win level %d" % n


def main(binary, solver):
    lines = subprocess.run([solver], check=True, capture_output=True, text=True).stdout
    levels = [json.loads(line) for line in lines.splitlines() if line.strip()]
    assert [lv["level"] for lv in levels] == [3, 7, 14, 30, 49], levels
    with Game(binary) as g:
        for level in levels:
            check("level %d (%s)" % (level["level"], level["shown"]), play, g, level)
        check("no move beyond the limit", beyond_the_limit, g)
        assert g.close() == 0
    with Game(binary, ads=True) as g:
        g.answer_consent("noBt")
        for n in (3, 49):
            check("level %d by hints alone" % n, by_hints, g, n)
        assert g.close() == 0
    return results.summary("e2e matchsticks")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

#!/usr/bin/env python3
"""The ad-free build as a player meets it: no consent prompt, no banner, no ad requests; the hint
board's button says the hint comes at once and gives it; the rating prompt, which only leads to
the store, never opens. Usage: ad_free.py BINARY"""
import subprocess
import sys

from fifty_driver import Game

GAME = "Canvas/Game"
DISPLAY = GAME + "/gameScene/types/enterNumber/display/resultTex"


def main(binary):
    help_text = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
    assert "(ad-free build)" in help_text.splitlines()[0], help_text
    assert "--ads-fill" not in help_text, help_text

    with Game(binary) as g:
        g.ok("wait 1")
        s = g.state()
        assert s["screen"] == "home", s["screen"]
        paths = [n["path"] for n in s["nodes"]]
        for absent in ("/GDPR", "/banner", "/ad/", "/privacyBt"):
            assert not any(absent in p for p in paths), (absent, [p for p in paths if absent in p])
        assert s["ads"] == [], s["ads"]

        # Level 1 is a number riddle with a hint: the board offers it without a video.
        g.ok("level 1")
        g.ok("wait 0.5")
        assert g.node(DISPLAY)["text"] == "", g.node(DISPLAY)
        g.tap_node(GAME + "/gameScene/Hints")
        g.ok("wait 0.5")
        labels = [n["text"] for n in g.nodes_under(GAME + "/HintBoard/yesBt")]
        assert "Show hint" in labels, labels
        message = g.node(GAME + "/HintBoard/message")["text"]
        assert "video" not in message.lower(), message
        g.tap_node(GAME + "/HintBoard/yesBt")
        g.ok("wait 0.5")
        assert g.node(GAME + "/HintBoard") is None, "the board stayed open"
        assert g.node(GAME + "/HintBoard/noVideo") is None
        assert g.node(DISPLAY)["text"] == "21", g.node(DISPLAY)

        # Opening levels over and over: the rating prompt's turn never comes.
        for n in range(2, 20):
            g.ok(f"level {n}")
            g.ok("wait 0.4")
            assert g.node(GAME + "/ratePop") is None, f"the rating prompt opened at level {n}"
        assert g.state()["ads"] == []
        g.ok("quit")
    print("e2e ad-free: 1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])

"""Home -> level list -> level 12 -> back -> home, through taps on the real binary."""
import subprocess
import sys
import tempfile

from fifty_driver import Game

LEVELS = "Canvas/Game/levelScene/LevelContain/"


def main(binary):
    with Game(binary, ads=True) as g:
        s = g.state()
        assert s["screen"] == "home", s["screen"]
        assert g.node("Canvas/Game/backBt", s) is None, "back button shown on the home screen"
        # A first run asks about personalised ads before anything else.
        assert g.answer_consent("noBt"), "no consent prompt on the first run"
        s = g.state()
        g.tap_node("Canvas/Game/homeScene/startBt", s)
        g.ok("wait 3")
        s = g.state()
        assert s["screen"] == "levels"
        buttons = [n for n in s["nodes"] if n["path"].startswith(LEVELS) and n["button"]]
        assert len(buttons) == 50, len(buttons)
        label12 = g.node(LEVELS + "level12/numberL", s)
        assert label12["text"] == "12"
        g.tap_node(LEVELS + "level12", s)
        s = g.state()
        assert s["screen"] == "game" and s["title"] == "Lv. 12" and s["lv"] == 12, s["title"]
        assert s["type"] == 4
        g.tap_node("Canvas/Game/backBt", s)
        assert g.state()["screen"] == "levels"
        g.tap_node("Canvas/Game/backBt")
        s = g.state()
        assert s["screen"] == "home" and g.node("Canvas/Game/backBt", s) is None
        # A bad command answers an error and the game goes on.
        a = g.cmd("tap here")
        assert a["ok"] is False and "error" in a
        assert g.cmd("level 51")["ok"] is False
        g.ok("level 50")
        assert g.state()["title"] == "Lv. 50"
        # A still screen draws nothing.
        before = g.state()
        g.ok("frames 600")
        after = g.state()
        assert after["frame"] == before["frame"] + 600
        assert after["drawn"] == before["drawn"], (before["drawn"], after["drawn"])
        assert g.close() == 0
    # End of input ends the program cleanly.
    with tempfile.TemporaryDirectory() as d:
        p = subprocess.run([binary, "--headless", "--control", "--data-dir", d], input="state\n",
                           text=True, capture_output=True, timeout=60)
    assert p.returncode == 0 and p.stdout.count("\n") == 1
    # A bad flag: one line saying what is wrong and where to look, not the whole usage.
    for bad in (["--no-such-flag"], ["--window=12x12"], ["--seed"]):
        p = subprocess.run([binary] + bad, capture_output=True, text=True, timeout=60)
        assert p.returncode == 2 and p.stdout == "", (bad, p.returncode, p.stdout)
        assert p.stderr.count("\n") == 1 and p.stderr.endswith("; see fifty --help\n"), p.stderr
    p = subprocess.run([binary, "--version"], capture_output=True, text=True, timeout=60)
    assert p.returncode == 0 and p.stdout.startswith("Fifty ") and p.stdout.count("\n") == 1
    # --help names the file progress is kept in, under this user's own data folder.
    with tempfile.TemporaryDirectory() as home:
        env = {"HOME": home, "PATH": "/usr/bin:/bin", "SDL_AUDIODRIVER": "dummy"}
        p = subprocess.run([binary, "--help"], capture_output=True, text=True, timeout=60, env=env)
    assert p.returncode == 0, p.stderr
    assert home + "/.local/share/fifty/settings.db" in p.stdout, p.stdout
    assert "Ctrl+Q" in p.stdout and "--flag=value" in p.stdout
    print("e2e walk: 1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])

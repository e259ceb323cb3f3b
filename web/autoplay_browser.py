#!/usr/bin/python3
"""The autoplay bot of tests/e2e/autoplay.py on the browser build: levels 1 to 10 in order by
touch and one generated puzzle, in headless Chromium on a phone-sized touch screen, reading the
page's state hook.

The bot is the same; only its driver differs. Its commands become touches on the canvas
(canvas pixels mapped onto the canvas's place on the page), `wait` and `frames` real time, and
`shot` a screenshot of the page. Afterwards the server is stopped and the page reloaded with the
network offline, from the worker's cache: the levels won must still show green and the
generated puzzle's count must be kept.

    flock /tmp/fifty-web.lock /usr/bin/python3 web/autoplay_browser.py [--out web/out] [--shots DIR]

Exit status 0 when all ten were won and kept, 1 on any failure (each named).
"""

from __future__ import annotations

import argparse
import json
import os
import random
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from autoplay import (GAME, HOME, LIST, MORE, Bot, generated_buttons, level_buttons,  # noqa: E402
                      open_list, play_in_order, report, to_home)
from cdp import CdpError, Chromium, StaticServer  # noqa: E402
from fifty_driver import centre  # noqa: E402
from test_browser import WORKER_READY, ensure_chromium  # noqa: E402

CANVAS_W, CANVAS_H = 720, 1280
LAST = 10
FRAME = 1 / 60


class PageGame:
    """What the bot's driver offers (`ok`, `state`, `node`, `tap`, `tap_node`), done by touch."""

    def __init__(self, browser: Chromium):
        self.browser = browser
        self.box = None

    def _page(self, x: float, y: float) -> dict:
        if self.box is None:
            # The 720x1280 play area inside the canvas (the page centres it in a taller one).
            self.box = self.browser.evaluate(
                "(() => { const r = Module.fiftyPlayArea();"
                " return [r.left, r.top, r.width, r.height]; })()")
        left, top, w, h = self.box
        return {"x": left + x * w / CANVAS_W, "y": top + y * h / CANVAS_H,
                "radiusX": 1, "radiusY": 1, "force": 1, "id": 0}

    def _touch(self, kind: str, x: float, y: float) -> None:
        points = [] if kind == "touchEnd" else [self._page(x, y)]
        self.browser.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        time.sleep(2 * FRAME)  # the game takes the event on its next frame

    def state(self) -> dict:
        s = json.loads(self.browser.evaluate('Module.ccall("fifty_state", "string")'))
        s.setdefault("ok", True)
        return s

    def ok(self, line: str) -> dict:
        word, *args = line.split(maxsplit=1)
        if word == "shot":
            self.browser.screenshot(args[0])
            return {"ok": True}
        if word == "state":
            return self.state()
        nums = [float(v) for v in args[0].split()] if args else []
        if word == "tap":
            self._touch("touchStart", *nums)
            time.sleep(0.03)
            self._touch("touchEnd", *nums)
        elif word in ("down", "move", "up"):
            self._touch({"down": "touchStart", "move": "touchMove", "up": "touchEnd"}[word],
                        *nums)
        elif word == "drag":
            x1, y1, x2, y2 = nums[:4]
            steps = int(nums[4]) if len(nums) > 4 else 10
            self._touch("touchStart", x1, y1)
            for i in range(1, steps + 1):
                self._touch("touchMove", x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps)
            self._touch("touchEnd", x2, y2)
        elif word == "wait":
            time.sleep(nums[0])
        elif word == "frames":
            time.sleep(nums[0] * FRAME)
        else:
            raise AssertionError("the browser driver has no command " + line)
        return {"ok": True}

    def node(self, path: str, state: dict | None = None) -> dict | None:
        return next((n for n in (state or self.state())["nodes"] if n["path"] == path), None)

    def tap(self, n: dict) -> dict:
        return self.ok("tap %.1f %.1f" % centre(n))

    def tap_node(self, path: str, state: dict | None = None) -> dict:
        n = self.node(path, state)
        if n is None:
            raise AssertionError("no visible node " + path)
        return self.tap(n)


def play_one_generated(bot: Bot, failures: list) -> tuple | None:
    """The first grade "More puzzles" lists, solved from the screen; its key and count after."""
    g = bot.g
    try:
        s = to_home(bot)
        g.tap_node(HOME + "moreBt", s)
        g.ok("wait 1")
        s = bot.popups()
        grades = generated_buttons(s)
        assert grades, "the generated puzzles' screen lists no grade"
        panel, grade, button = grades[0]
        key = "more.%s.%s" % (panel, grade)
        want = s["settings"].get(key, 0) + 1
        g.tap(button)
        g.ok("wait 1")
        s = bot.popups()
        assert s["screen"] == "game" and s["puzzle"] == "more", (s["screen"], s["puzzle"])
        how = bot.solve(s)
        bot.won(0, key=key, want=want, name="more-%s-%s-win.png" % (panel, grade))
        print("more    %s: %s" % (s["title"], how), flush=True)
        g.tap_node(GAME + "/resultP/mainBt")
        g.ok("wait 1")
        count = g.node(MORE + panel + "/" + grade + "/count")
        assert count and count["text"] == "%d solved" % want, count and count["text"]
        return key, want
    except AssertionError as e:
        failures.append("generated puzzle: %s" % e)
        return None


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(HERE, "out"))
    ap.add_argument("--shots", help="folder for the screenshots (default: a new temp folder)")
    args = ap.parse_args()
    if not os.path.exists(os.path.join(args.out, "fifty.wasm")):
        print(f"autoplay_browser: {args.out} has no build; run bash web/build.sh first")
        return 1
    shots = args.shots or tempfile.mkdtemp(prefix="fifty-autoplay-web-")
    os.makedirs(shots, exist_ok=True)
    print("autoplay_browser: screenshots in", shots, flush=True)
    ensure_chromium()
    failures, won = [], []
    try:
        with StaticServer(args.out) as server, Chromium(360, 640, 2, touch=True) as browser:
            browser.navigate(server.url("index.html"))
            browser.wait_for("Module.fiftyFirstFrame", 60)
            g = PageGame(browser)
            bot = Bot(g, shots, random.Random(10))
            s = open_list(bot)
            if bot.consents != 1:
                failures.append("a fresh profile showed %d consent prompts, not 1" % bot.consents)
            g.tap_node(LIST % 1, s)
            play_in_order(bot, LAST, failures, won)
            print("autoplay_browser: %d videos watched to their reward, %d ads closed or skipped"
                  % (bot.videos, bot.ads_closed))
            generated = play_one_generated(bot, failures)
            # The last save copied to IndexedDB, then a reload with the network offline.
            time.sleep(1.0)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and not browser.evaluate(
                    "Module.fiftyStorage && !Module.fiftyStorage.busy"):
                time.sleep(0.05)
            browser.wait_for(WORKER_READY, 30, await_promise=True)
            server.stop()
            browser.set_offline(True)
            browser.reload()
            browser.wait_for("Module.fiftyFirstFrame", 60)
            g.box = None
            bot.consents = 0
            s = bot.popups()
            if generated:
                key, want = generated
                if s["settings"].get(key) != want:
                    failures.append("offline after a reload %s is %s, not %s" % (
                        key, s["settings"].get(key), want))
            s = open_list(bot)
            if bot.consents:
                failures.append("after a reload the consent prompt came again")
            g.ok("shot " + os.path.join(shots, "levels-after-reload.png"))
            buttons = level_buttons(s)
            red = [n for n in won if buttons[n]["sprite"] != "UI/level_solved"]
            if red:
                failures.append("after a reload levels %s are not green" % red)
            unsaved = [n for n in won if s["settings"].get("stat%d" % n) != 1]
            if unsaved:
                failures.append("after a reload stat is not 1 for levels %s" % unsaved)
            errors = [line for line in browser.console if line.startswith("exception")]
            if errors:
                failures.append("uncaught in the page: " + "; ".join(errors))
    except (AssertionError, CdpError) as e:
        failures.append(str(e))
    return report(failures, won, LAST, shots)


if __name__ == "__main__":
    sys.exit(main())

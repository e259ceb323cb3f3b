#!/usr/bin/python3
"""Plays the browser build (web/out) in headless Chromium on a phone-sized touch screen.

A 360x640 CSS-pixel viewport at device scale 2 with touch input, the files served on 127.0.0.1:
the home screen draws crisp at 720x1280, "Play" and level 1 open by touch, one touch types one
digit (no second, mouse-made press), level 1 is won by touches (2, 1, OK), the progress survives
a reload, a mouse click works as well, a still screen runs no frames, and a malformed level record
is caught and logged while the game goes on, and a broken stored file means default settings
after a reload. The sound device opens at the first touch, not before, and that touch's click
sound reaches the audio output. Screenshots go to a new /tmp/fifty-web-* folder each run, or to
--shots DIR.

    /usr/bin/python3 web/test_browser.py [--out web/out] [--shots DIR] [--first-frames N]

The game exposes its automation state object to the page as Module.ccall("fifty_state"): node
paths, screen rectangles in canvas pixels (720x1280, origin top-left) and the settings. A node is
tapped at its rectangle's centre, mapped onto the canvas's place on the page.
Then the web app on a copy of the build at 390x844 and 844x390: installable, offline, a new build
between two starts, back on each screen, the bands round the canvas, touch areas of 44 CSS px.
--first-frames N instead only loads the page N times in fresh profiles and N times from the
worker's cache with the network offline, and prints the time from navigation to the first frame.
--bricks-throttled N instead only plays N volleys of level 47 with the CPU slowed 4 times
(DevTools' CPU throttling) and N without, and prints the page's frame intervals and the game's
own time per frame while the balls fly.
"""

from __future__ import annotations

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import CdpError, Chromium, StaticServer  # noqa: E402
import make_worker  # noqa: E402

CANVAS_W, CANVAS_H = 720, 1280
# The 720x1280 play area's box in CSS pixels: the page letter-boxes it inside the canvas (an
# older build, timed beside this one, had the canvas 9:16).
PLAY_AREA = ("(() => { const r = Module.fiftyPlayArea ? Module.fiftyPlayArea() :"
             " document.getElementById('canvas').getBoundingClientRect();"
             " return [r.left, r.top, r.width, r.height]; })()")
GAME = "Canvas/Game"
LEVELS = f"{GAME}/levelScene/LevelContain"
NUMBER = f"{GAME}/gameScene/types/enterNumber"
SHOTS = "/tmp/fifty-web-{}.png"  # main() puts them in a folder of this run's, or --shots
# Installed before the page's own scripts: records the loudest sample the game's audio output
# (SDL's script processor) has written so far, so that a sound heard is a number.
AUDIO_PROBE = r"""
(() => {
  const slot = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, "onaudioprocess");
  Object.defineProperty(ScriptProcessorNode.prototype, "onaudioprocess", {
    configurable: true,
    get() { return slot.get.call(this); },
    set(handler) {
      slot.set.call(this, function (e) {
        handler.call(this, e);
        let peak = window.fiftyAudioPeak || 0;
        for (let c = 0; c < e.outputBuffer.numberOfChannels; c++) {
          for (const v of e.outputBuffer.getChannelData(c)) peak = Math.max(peak, Math.abs(v));
        }
        window.fiftyAudioPeak = peak;
      });
    },
  });
})();
"""
AUDIO_STATE = ("JSON.stringify({context: Module.SDL2 && Module.SDL2.audioContext ?"
               " Module.SDL2.audioContext.state : null, peak: window.fiftyAudioPeak || 0})")


def ensure_chromium() -> None:
    if shutil.which("chromium") or os.path.exists("/usr/bin/chromium"):
        return
    print("test_browser: installing chromium", flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends",
                           "chromium"], check=True, env=env, stdout=subprocess.DEVNULL)


class Game:
    """The page's game, seen through its state object."""

    def __init__(self, browser: Chromium):
        self.browser = browser

    def wait_started(self, timeout: float = 60) -> float:
        """Waits for the first drawn frame; returns its time in ms after the navigation."""
        return self.browser.wait_for("Module.fiftyFirstFrame", timeout)

    def state(self) -> dict:
        return json.loads(self.browser.evaluate('Module.ccall("fifty_state", "string")'))

    def node(self, path: str, state: dict | None = None) -> dict | None:
        for n in (state or self.state())["nodes"]:
            if n["path"] == path:
                return n
        return None

    def until(self, what: str, predicate, timeout: float = 10) -> dict:
        """Polls the state until predicate(state) holds; returns that state."""
        deadline = time.monotonic() + timeout
        while True:
            s = self.state()
            if predicate(s):
                return s
            if time.monotonic() > deadline:
                raise AssertionError(f"{what}: not after {timeout} s (screen {s.get('screen')})")
            time.sleep(0.05)

    def page_point(self, path: str) -> tuple[float, float]:
        """CSS pixel of the centre of a node, from its canvas rectangle and the play area's box."""
        n = self.until(f"{path} shown", lambda s: self.node(path, s) is not None)
        x, y, w, h = self.node(path, n)["rect"]
        return self.page_of(x + w / 2, y + h / 2)

    def page_of(self, x: float, y: float) -> tuple[float, float]:
        """CSS pixel of a canvas pixel (y may lie above or below the 720x1280 play area)."""
        box = self.browser.evaluate(PLAY_AREA)
        return box[0] + x * box[2] / CANVAS_W, box[1] + y * box[3] / CANVAS_H

    def ready(self, path: str, timeout: float = 10) -> dict:
        """Waits until the node is shown and has stopped moving (a pop-up tweens in), with no
        screen fading in or out; returns the state."""
        last: list = [None, 0.0]

        def settled(s: dict) -> bool:
            n = self.node(path, s)
            rect = n["rect"] if n else None
            now = time.monotonic()
            if rect != last[0] or self.node(f"{GAME}/transition", s) is not None:
                last[:] = [rect, now]
                return False
            return rect is not None and now - last[1] >= 0.15
        return self.until(f"{path} ready", settled, timeout)

    def tap(self, path: str) -> None:
        self.browser.tap(*self.page_point(path))

    def click(self, path: str) -> None:
        self.browser.click(*self.page_point(path))

    def saved(self) -> int:
        """Saves copied to IndexedDB so far, once no copy is running."""
        return self.browser.evaluate(
            "Module.fiftyStorage && !Module.fiftyStorage.busy ? Module.fiftyStorage.saved : 0")


class Results:
    def __init__(self, only: str = ""):
        self.passed = self.failed = 0
        self.only = only  # runs only the steps whose name holds it; the others count as passed

    def skipped(self, name: str) -> bool:
        return bool(self.only) and self.only not in name

    def check(self, name: str, ok: bool, detail: str = "") -> bool:
        if self.skipped(name):
            return True
        if ok:
            self.passed += 1
            print(f"ok    {name}")
        else:
            self.failed += 1
            print(f"FAIL  {name}{': ' + detail if detail else ''}")
        return ok

    def run(self, name: str, step) -> bool:
        """A step that raises counts as failed; the later steps still run where they can."""
        if self.skipped(name):
            return True
        try:
            ok, detail = step()
        except (AssertionError, CdpError, KeyError, TypeError) as e:
            ok, detail = False, str(e)
        return self.check(name, ok, detail)


def play(out: str, results: Results) -> None:
    with StaticServer(out) as server, Chromium(360, 640, 2, touch=True) as browser:
        game = Game(browser)
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": AUDIO_PROBE})
        browser.navigate(server.url("index.html"))

        def started():
            ms = game.wait_started()
            size = browser.evaluate("[canvas.width, canvas.height, devicePixelRatio]")
            browser.screenshot(SHOTS.format("1-home"))
            s = game.state()
            return (s["screen"] == "home" and size == [720, 1280, 2],
                    f"first frame {ms:.0f} ms, screen {s['screen']}, buffer {size}")
        if not results.run("home screen drawn, drawing buffer 720x1280 at scale 2", started):
            return

        def still_screen():
            # Once the home screen's entrance has stopped drawing (at most 10 s), watched for a
            # second.
            a, since, deadline = game.state(), time.monotonic(), time.monotonic() + 10
            while time.monotonic() - since < 0.3 and time.monotonic() < deadline:
                time.sleep(0.05)
                s = game.state()
                if s["drawn"] != a["drawn"]:
                    a, since = s, time.monotonic()
            a = game.state()
            time.sleep(1.0)
            b = game.state()
            ran, drawn = b["frame"] - a["frame"], b["drawn"] - a["drawn"]
            return ran <= 2 and drawn == 0, f"{ran} frames run, {drawn} drawn in 1 s"
        results.run("a still screen runs no frames", still_screen)

        def silent_until_touched():
            # Opening sound costs the start; the browser would keep it suspended anyway.
            audio = json.loads(browser.evaluate(AUDIO_STATE))
            return audio["context"] is None, f"before any touch: {audio}"
        results.run("no sound device is opened before the first touch", silent_until_touched)

        def consent_first():
            # A first run asks about personalised ads; until the answer every request asks
            # for non-personalised ones, and No keeps it so.
            s = game.until("consent prompt", lambda s: game.node(f"{GAME}/GDPR/noBt", s))
            before = [r for r in s["ads"] if r["extras"].get("npa") != "1"]
            game.ready(f"{GAME}/GDPR/noBt")
            game.tap(f"{GAME}/GDPR/noBt")
            s = game.until("answer stored", lambda s: s["settings"].get("typeads") == 1)
            s = game.until("prompt closed and banner shown",
                           lambda s: game.node(f"{GAME}/GDPR", s) is None
                           and game.node(f"{GAME}/banner", s) is not None)
            width = [line for line in browser.console if "requesting width: 360" in line]
            return (not before and bool(width),
                    f"requests without npa {before}, width line {width}")
        if not results.run("the consent prompt comes first; No is kept; the banner is 360 wide",
                           consent_first):
            return

        def open_levels():
            game.tap(f"{GAME}/homeScene/startBt")
            game.until("level list", lambda s: s["screen"] == "levels")
            s = game.ready(f"{LEVELS}/level50")
            browser.screenshot(SHOTS.format("2-levels"))
            first = game.node(f"{LEVELS}/level1", s)
            return first is not None, "no level1 button"
        if not results.run("tapping Play opens the level list", open_levels):
            return

        def click_heard():
            # The touch on Play opened the device; its click sound (a compressed WAV) must
            # have reached the output.
            deadline = time.monotonic() + 5
            while True:
                audio = json.loads(browser.evaluate(AUDIO_STATE))
                if audio["context"] == "running" and audio["peak"] > 0.05:
                    return True, ""
                if time.monotonic() > deadline:
                    return False, f"after the first touch: {audio}"
                time.sleep(0.05)
        results.run("the first touch opens the sound and its click is heard", click_heard)

        def open_level1():
            game.tap(f"{LEVELS}/level1")
            s = game.until("level 1", lambda s: s["screen"] == "game" and s["lv"] == 1)
            return game.node(f"{NUMBER}/okBt", s) is not None, "no number pad"
        if not results.run("tapping level 1 opens its number answer", open_level1):
            return

        def one_digit_per_touch():
            game.ready(f"{NUMBER}/keys/digit2")
            game.tap(f"{NUMBER}/keys/digit2")
            s = game.until("digit typed", lambda s: game.node(f"{NUMBER}/display/resultTex", s)
                           ["text"] != "")
            time.sleep(0.3)
            text = game.node(f"{NUMBER}/display/resultTex")["text"]
            return text == "2", f"display shows {text!r} after one touch"
        results.run("one touch presses a key once", one_digit_per_touch)

        def win_level1():
            game.tap(f"{NUMBER}/keys/digit1")
            game.until("21 typed", lambda s: game.node(f"{NUMBER}/display/resultTex", s)
                       ["text"] == "21")
            browser.screenshot(SHOTS.format("3-level1"))
            game.tap(f"{NUMBER}/okBt")
            # The win is saved at the right answer, so closing the tab on the ad loses nothing;
            # the interstitial comes first and the win shows when it is closed.
            s = game.until("interstitial", lambda s: game.node(f"{GAME}/ad/interstitial/closeBt", s))
            if s["settings"].get("stat1") != 1:
                return False, "the win was not saved before the interstitial"
            if s["result"]:
                return False, "the result panel showed before the interstitial closed"
            time.sleep(0.4)
            browser.screenshot(SHOTS.format("4-interstitial"))
            game.tap(f"{GAME}/ad/interstitial/closeBt")
            s = game.until("level 1 solved", lambda s: s["settings"].get("stat1") == 1, 15)
            game.until("result panel", lambda s: s["result"], 15)
            time.sleep(0.8)
            browser.screenshot(SHOTS.format("4-won"))
            deadline = time.monotonic() + 10
            while game.saved() < 1 and time.monotonic() < deadline:
                time.sleep(0.05)
            return game.saved() >= 1, "the save was not copied to IndexedDB"
        results.run("level 1 is won by touches (2, 1, OK), saved before its interstitial",
                    win_level1)

        def kept_after_reload():
            browser.reload()
            game.wait_started()
            s = game.state()
            if s["settings"].get("stat1") != 1:
                return False, f"settings after reload: {s['settings']}"
            # A mouse click works as well as a touch.
            game.click(f"{GAME}/homeScene/startBt")
            game.until("level list", lambda s: s["screen"] == "levels")
            # The buttons pop in one after another.
            s = game.until("level buttons", lambda s: game.node(f"{LEVELS}/level50", s), 10)
            time.sleep(0.5)
            browser.screenshot(SHOTS.format("5-after-reload"))
            one = game.node(f"{LEVELS}/level1", s)["sprite"]
            two = game.node(f"{LEVELS}/level2", s)["sprite"]
            return (one == "UI/level_solved" and two != "UI/level_solved",
                    f"level 1 {one}, level 2 {two}")
        results.run("after a reload level 1 shows solved (mouse click on Play)", kept_after_reload)

        def bad_record_caught():
            # Level 3's record replaced by one whose type field is not a number: opening the
            # level must log the fault and leave the game running.
            browser.evaluate('Module.ccall("fifty_set_level_record", null, ["number", "string"],'
                             ' [3, "x;1;2"])')
            before = len(browser.console)
            game.tap(f"{LEVELS}/level3")
            game.until("level 3 screen", lambda s: s["screen"] == "game" and s["lv"] == 3)
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                lines = [line for line in browser.console[before:] if "cannot be set up" in line]
                if lines:
                    break
                browser.evaluate("1")  # lets the console events in
                time.sleep(0.05)
            game.ready(f"{GAME}/backBt")  # the level's screen fades in, and takes taps after
            game.tap(f"{GAME}/backBt")
            s = game.until("back on the level list", lambda s: s["screen"] == "levels")
            errors = [line for line in browser.console if line.startswith("exception")]
            return (bool(lines) and not errors and s["screen"] == "levels",
                    f"log {lines}, uncaught {errors}")
        results.run("a malformed level record is logged and the game goes on", bad_record_caught)

        def broken_store():
            # The stored file overwritten with garbage and copied to IndexedDB: after a reload
            # the game starts from defaults, keeps the broken file aside and says so.
            browser.evaluate("""new Promise(done => {
                Module.FS.writeFile("/save/settings.db", "this is not a database ".repeat(200));
                Module.FS.syncfs(false, done); })""", await_promise=True)
            before = len(browser.console)
            browser.reload()
            game.wait_started()
            s = game.state()
            files = browser.evaluate('Module.FS.readdir("/save")')
            said = [line for line in browser.console[before:] if "could not be read" in line]
            aside = [f for f in files if f.startswith("settings.db.broken-")]
            return (s["screen"] == "home" and "stat1" not in s["settings"] and bool(said)
                    and bool(aside), f"settings {s['settings']}, files {files}, log {said}")
        results.run("a broken stored file gives default settings after a reload", broken_store)

        errors = [line for line in browser.console if line.startswith("exception")]
        results.check("no uncaught exception in the page", not errors, "; ".join(errors))
        missing = [line for line in browser.console if "resources: " in line or "audio: " in line]
        results.check("every picture, font and sound used was read", not missing,
                      "; ".join(missing))


NOTICE = ("(() => { const n = document.getElementById('notice');"
          " return n.hidden ? '' : n.textContent; })()")
# Installed before the page's scripts: IndexedDB refuses writes as when its quota is used up
# (localStorage fiftyFull set) or is missing altogether (fiftyNoIdb set), as in some private
# browsing modes; or the first database opened in a page (the page's own early opening of the
# save folder's) throws or fails (fiftyFirstOpen "throw" or "error"). Flags in localStorage,
# so that they hold across a reload.
STORAGE_FAULTS = r"""
(() => {
  if (localStorage.getItem("fiftyNoIdb"))
    Object.defineProperty(window, "indexedDB", { configurable: true, get: () => undefined });
  const open = IDBFactory.prototype.open;
  let opens = 0;
  IDBFactory.prototype.open = function (name, version) {
    const fault = opens++ === 0 && localStorage.getItem("fiftyFirstOpen");
    if (fault === "throw") throw new DOMException("refused", "UnknownError");
    if (fault === "error") return open.call(this, name, 1);  // older than the database: fails
    return open.apply(this, arguments);
  };
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    if (localStorage.getItem("fiftyFull"))
      throw new DOMException("the quota is used up", "QuotaExceededError");
    return put.apply(this, args);
  };
})();
"""


def answer_consent(game: Game) -> None:
    game.ready(f"{GAME}/GDPR/noBt")
    game.tap(f"{GAME}/GDPR/noBt")
    game.until("answer stored", lambda s: s["settings"].get("typeads") == 1)


def win_level1(game: Game) -> None:
    game.tap(f"{GAME}/homeScene/startBt")
    game.ready(f"{LEVELS}/level1")
    game.tap(f"{LEVELS}/level1")
    game.until("level 1", lambda s: s["screen"] == "game" and s["lv"] == 1)
    game.ready(f"{NUMBER}/keys/digit2")
    for key in ("digit2", "digit1"):
        game.tap(f"{NUMBER}/keys/{key}")
        time.sleep(0.2)
    game.tap(f"{NUMBER}/okBt")
    game.until("interstitial", lambda s: game.node(f"{GAME}/ad/interstitial/closeBt", s))
    time.sleep(0.4)
    game.tap(f"{GAME}/ad/interstitial/closeBt")
    game.until("level 1 solved", lambda s: s["settings"].get("stat1") == 1, 15)


def copied(browser: Chromium, timeout: float = 10) -> bool:
    """Waits until the saves so far are in IndexedDB."""
    return bool(browser.wait_for(
        "Module.fiftyStorage && !Module.fiftyStorage.busy && !Module.fiftyStorage.failed"
        " && Module.fiftyStorage.saved > 0", timeout))


def to_tab(browser: Chromium, session: str) -> None:
    # A tab in the background draws no frames (and takes no screenshot).
    browser.session = session
    browser.send("Page.bringToFront")


def two_tabs(out: str, results: Results) -> None:
    """A second tab does not play (nor read the saves) while the first does; Play here moves
    the game over with every save of the first, and back again with every save of the second."""
    with StaticServer(out) as server, Chromium(360, 640, 2, touch=True) as browser:
        first = browser.session
        game = Game(browser)
        browser.navigate(server.url("index.html"))
        game.wait_started()
        answer_consent(game)
        copied(browser)
        second = browser.new_tab()
        browser.navigate(server.url("index.html"))

        def second_waits():
            said = browser.wait_for(NOTICE, 15)
            time.sleep(1.0)
            started = browser.evaluate("!!(Module.fiftyTimes && Module.fiftyTimes.storageReady)")
            browser.screenshot(SHOTS.format("6-second-tab"))
            return ("another tab" in said and not started,
                    f"notice {said!r}, second tab read the store: {started}")
        if not results.run("a second tab says the game is open in another tab and waits",
                           second_waits):
            return

        def play_here():
            browser.evaluate("document.getElementById('noticeButton').click()")
            game.wait_started(15)
            s = game.state()
            to_tab(browser, first)
            said = browser.wait_for(NOTICE, 10)
            a = game.state()["frame"]
            time.sleep(0.5)
            b = game.state()["frame"]
            browser.screenshot(SHOTS.format("7-first-tab-stopped"))
            return (s["settings"].get("typeads") == 1 and "another tab" in said and a == b,
                    f"second tab's settings {s['settings']}, first tab says {said!r}, "
                    f"ran {b - a} frames after handing over")
        if not results.run("Play here moves the game with the first tab's saves; the first "
                           "stops", play_here):
            return

        def back_again():
            to_tab(browser, second)
            win_level1(game)
            copied(browser)
            to_tab(browser, first)
            browser.evaluate("window.fiftyOldPage = true;"
                             " document.getElementById('noticeButton').click()")
            try:
                browser.wait_for("!window.fiftyOldPage", 20)  # the page reloads
                game.wait_started(20)
            except CdpError:
                a = browser.evaluate(NOTICE)
                to_tab(browser, second)
                return False, f"first tab says {a!r}, second {browser.evaluate(NOTICE)!r}"
            s = game.state()
            to_tab(browser, second)
            said = browser.wait_for(NOTICE, 10)
            return (s["settings"].get("stat1") == 1 and s["settings"].get("typeads") == 1
                    and "another tab" in said,
                    f"first tab's settings {s['settings']}, second tab says {said!r}")
        results.run("and back: the first tab plays again with the second's solved level",
                    back_again)


def storage_failing(out: str, results: Results) -> None:
    """IndexedDB over quota: the save says it failed, the player is told once, the copy is tried
    again and gets through when space comes back. IndexedDB missing: told at the start."""
    with StaticServer(out) as server, Chromium(360, 640, 2, touch=True) as browser:
        game = Game(browser)
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": STORAGE_FAULTS})
        browser.navigate(server.url("index.html"))
        game.wait_started()

        def over_quota():
            browser.evaluate('localStorage.setItem("fiftyFull", "1")')
            answer_consent(game)
            browser.wait_for("Module.fiftyStorage && Module.fiftyStorage.failed", 10)
            said = browser.wait_for(NOTICE, 5)
            browser.screenshot(SHOTS.format("8-storage-full"))
            warned = [line for line in browser.console if "did not keep the save" in line]
            return ("cannot be kept" in said and len(warned) == 1,
                    f"notice {said!r}, warnings {warned}")
        if not results.run("a save IndexedDB refuses is reported and the player told once",
                           over_quota):
            return

        def comes_back():
            time.sleep(3.5)  # a retry or two while it still fails: said only once
            once = [line for line in browser.console if "did not keep the save" in line]
            browser.evaluate('localStorage.removeItem("fiftyFull")')
            copied(browser, 10)
            gone = browser.evaluate(NOTICE) == ""
            browser.reload()
            game.wait_started()
            s = game.state()
            return (s["settings"].get("typeads") == 1 and gone and len(once) == 1,
                    f"after a reload {s['settings']}, notice gone {gone}, warnings {once}")
        results.run("the copy is retried and kept once the quota allows", comes_back)

        def first_open_faulty(fault: str):
            def reload_with_progress():
                browser.evaluate(f'localStorage.setItem("fiftyFirstOpen", "{fault}")')
                try:
                    browser.reload()
                    game.wait_started()
                    s = game.state()
                    said = browser.evaluate(NOTICE)
                finally:
                    browser.evaluate('localStorage.removeItem("fiftyFirstOpen")')
                return (s["settings"].get("typeads") == 1 and said == "",
                        f"settings {s['settings']}, notice {said!r}")
            return reload_with_progress
        for fault, how in (("throw", "throws"), ("error", "fails")):
            results.run(f"the page's early opening of the save database {how}: the game opens "
                        "it itself and the progress is there", first_open_faulty(fault))

        def no_indexeddb():
            browser.evaluate('localStorage.setItem("fiftyNoIdb", "1")')
            browser.reload()
            game.wait_started()
            said = browser.wait_for(NOTICE, 5)
            s = game.state()
            return ("cannot be kept" in said and s["screen"] == "home",
                    f"notice {said!r}, screen {s['screen']}")
        results.run("without IndexedDB the game plays and says progress cannot be kept",
                    no_indexeddb)


# The worker has installed, activated and taken the page, and is not fetching a new build.
WORKER_READY = """(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return !!(navigator.serviceWorker.controller && r && r.active && !r.installing && !r.waiting);
})()"""
WORKER_WAITING = """(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return !!(r && r.waiting);
})()"""
# Holds the page's "take-over" message to a waiting worker until window.fiftyLetSwitch is set:
# a switch the browser has not made when the page stops waiting for it.
HOLD_TAKE_OVER = """(() => {
  const send = ServiceWorker.prototype.postMessage;
  ServiceWorker.prototype.postMessage = function (message) {
    if (message === "take-over" && !window.fiftyLetSwitch) return;
    return send.apply(this, arguments);
  };
})();"""
WORKER_SWITCHED = """(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return !!(r && r.active && r.active.state === 'activated' && !r.waiting);
})()"""
BUILD_MARK = "(document.querySelector('meta[name=fifty-build]') || {}).content || ''"
# Rows of the bands canvas outside the play area (above and below it, or the full rows of the
# side bands) whose pixels are all one colour; and how many band rows there are.
FLAT_BAND_ROWS = """(() => {
  const bands = document.getElementById('bands'), box = Module.fiftyPlayArea();
  const k = bands.width / bands.clientWidth, w = bands.width, h = bands.height;
  const ctx = bands.getContext('2d'), data = ctx.getImageData(0, 0, w, h).data;
  const top = Math.floor(box.top * k), bottom = Math.ceil((box.top + box.height) * k);
  const left = Math.floor(box.left * k);
  let rows = 0, flat = 0;
  const check = (y, x0, x1) => {
    rows++;
    const i0 = (y * w + x0) * 4;
    for (let x = x0 + 1; x < x1; x++) {
      const i = (y * w + x) * 4;
      if (data[i] !== data[i0] || data[i + 1] !== data[i0 + 1] || data[i + 2] !== data[i0 + 2])
        return;
    }
    flat++;
  };
  for (let y = 0; y < h; y++) {
    if (y < top - 1 || y > bottom + 1) check(y, 0, w);
    else if (left > 2) check(y, 0, left - 1);
  }
  return {rows: rows, flat: flat};
})()"""


def band_rows(browser: Chromium, timeout: float = 10) -> dict:
    """FLAT_BAND_ROWS once the bands are drawn (the picture loads after the first frame)."""
    deadline = time.monotonic() + timeout
    while True:
        b = browser.evaluate(FLAT_BAND_ROWS)
        if b["rows"] and not b["flat"] or time.monotonic() > deadline:
            return b
        time.sleep(0.1)


def touch_targets(game: Game, css_width: float) -> list[str]:
    """Nodes a finger can press whose hit area is under 44 CSS px on a side."""
    least = 44 * CANVAS_W / css_width - 0.5
    small = []
    for n in game.state()["nodes"]:
        pressed = n["touch"] or (n["button"] and n["button"]["interactable"])
        if pressed and min(n["hit"][2], n["hit"][3]) < least:
            small.append(f"{n['path']} {n['hit'][2]:.0f}x{n['hit'][3]:.0f}")
    return small


def put_build(site: str, mark: str, missing: str = "") -> str:
    """Makes the served folder a new build (its page marked), without one file if asked;
    returns the worker's cache name for it."""
    index = os.path.join(site, "index.html")
    with open(index, encoding="utf-8") as f:
        html = f.read()
    html = html.replace('<meta name="fifty-build"', '<meta name="old-build"')
    html = html.replace("<head>", f'<head><meta name="fifty-build" content="{mark}">', 1)
    with open(index, "w", encoding="utf-8") as f:
        f.write(html)
    name = "fifty-" + make_worker.write_worker(site)
    if missing:
        os.rename(os.path.join(site, missing), os.path.join(site, missing + ".away"))
    return name


def first_page_fetches(events: list[dict]) -> list[str]:
    """What the first of two page loads in these DevTools events fetched (data: URLs aside),
    by file name."""
    sent = [e["params"] for e in events if e["method"] == "Network.requestWillBeSent"]
    pages = [i for i, p in enumerate(sent) if p.get("type") == "Document"]
    if len(pages) < 2:
        return [f"{len(pages)} page loads"]
    return [p["request"]["url"].rsplit("/", 1)[-1] for p in sent[pages[0] + 1:pages[1]]
            if not p["request"]["url"].startswith("data:")]


def offline_cache(browser: Chromium) -> list[str]:
    return browser.evaluate("caches.keys()", await_promise=True)


# A phone's notch and home bar: the safe-area insets the page pads its stage by.
INSET_TOP, INSET_BOTTOM = 47, 34


def screen_edges(browser: Chromium, server: StaticServer, results: Results) -> None:
    """On a 390x844 phone with a notch and a home bar: the top bar just under the notch, the
    banner just over the home bar, the play area 9:16 in the middle, the bar's buttons pressed
    where they are drawn."""
    browser.send("Emulation.setSafeAreaInsetsOverride",
                 {"insets": {"top": INSET_TOP, "bottom": INSET_BOTTOM}})
    game = Game(browser)
    browser.navigate(server.url("index.html"))
    game.wait_started()
    answer_consent(game)
    top, bottom = INSET_TOP, 844 - INSET_BOTTOM

    def edge(path: str, state: dict, side: str) -> float:
        x, y, w, h = game.node(path, state)["rect"]
        return game.page_of(x, y if side == "top" else y + h)[1]

    def play_area():
        left, y, w, h = browser.evaluate(PLAY_AREA)
        mid = (top + bottom) / 2
        return (abs(w - 390) < 1 and abs(h - 390 * 16 / 9) < 1 and abs(y + h / 2 - mid) < 1,
                f"play area {w:.1f}x{h:.1f} at {left:.1f},{y:.1f}, safe area {top}-{bottom}")
    results.run("390x844 with insets: the play area stays 9:16 in the middle of the safe area",
                play_area)

    def bars_at_the_edges():
        game.tap(f"{GAME}/homeScene/startBt")
        game.until("level buttons", lambda s: game.node(f"{LEVELS}/level1", s), 10)
        time.sleep(0.5)
        game.tap(f"{LEVELS}/level1")
        s = game.until("level 1 with its banner", lambda s: s["screen"] == "game" and any(
            n["name"] == "banner" for n in s["nodes"]), 10)
        time.sleep(0.6)  # the level's fade and the bar's buttons settled
        s = game.state()
        banner = next(n["path"] for n in s["nodes"] if n["name"] == "banner")
        edges = {
            "title bar top": (edge(f"{GAME}/gameScene/titlebar", s, "top"), top),
            "back button top": (edge(f"{GAME}/backBt", s, "top"), top + 2),
            "sound button top": (edge(f"{GAME}/soundBt", s, "top"), top + 2),
            "banner bottom": (edge(banner, s, "bottom"), bottom),
        }
        browser.screenshot(SHOTS.format("10-edges-390x844"))
        off = {k: round(got - want, 1) for k, (got, want) in edges.items() if abs(got - want) > 2}
        return not off, f"CSS px off their edge: {off or 'none'}; " + ", ".join(
            f"{k} {got:.1f}" for k, (got, _) in edges.items())
    results.run("390x844 with insets: the top bar under the notch, the banner on the home bar",
                bars_at_the_edges)

    def back_at_its_new_place():
        s = game.state()
        x, y = game.page_point(f"{GAME}/backBt")
        browser.tap(x, y)
        s = game.until("level list", lambda s: s["screen"] == "levels", 5)
        return y < top + 40, f"back tapped at CSS y {y:.1f}: screen {s['screen']}"
    results.run("390x844 with insets: the back button takes a tap where it is drawn",
                back_at_its_new_place)


def web_app(out: str, results: Results) -> None:
    """Installable, offline, a new build between two starts, back, bands and touch areas at 390x844."""
    site = tempfile.mkdtemp(prefix="fifty-site-")
    shutil.copytree(out, site, dirs_exist_ok=True)
    server = StaticServer(site).start()
    try:
        with Chromium(390, 844, 2, touch=True) as browser:
            game = Game(browser)
            browser.navigate(server.url("index.html"))
            game.wait_started()
            answer_consent(game)

            def installable():
                browser.wait_for(WORKER_READY, 30, await_promise=True)
                manifest = browser.send("Page.getAppManifest")
                errors = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
                return (manifest.get("url", "").endswith("/manifest.webmanifest")
                        and not manifest.get("errors") and not errors,
                        f"manifest {manifest.get('url')!r} errors {manifest.get('errors')}, "
                        f"installability {errors}")
            results.run("installable: a manifest without errors, no installability error",
                        installable)

            def bands_portrait():
                b = band_rows(browser)
                time.sleep(0.3)
                browser.screenshot(SHOTS.format("6-bands-390x844"))
                return b["rows"] > 100 and b["flat"] == 0, f"{b['flat']} of {b['rows']} band rows flat"
            results.run("390x844: the bands above and below show the background, no flat row",
                        bands_portrait)

            def back_on_each_screen():
                seen = []
                game.tap(f"{GAME}/homeScene/startBt")
                game.until("level list", lambda s: s["screen"] == "levels")
                game.until("level buttons", lambda s: game.node(f"{LEVELS}/level1", s), 10)
                time.sleep(0.5)
                game.tap(f"{LEVELS}/level1")
                game.until("level 1", lambda s: s["screen"] == "game")
                time.sleep(0.5)
                for want in ("levels", "home"):
                    browser.evaluate("history.back()")
                    seen.append(game.until(f"back to {want}", lambda s: s["screen"] == want)["screen"])
                    time.sleep(0.6)
                game.tap(f"{GAME}/homeScene/privacyBt")
                game.until("privacy pop-up", lambda s: game.node(f"{GAME}/GDPR/noBt", s))
                time.sleep(0.5)
                browser.evaluate("history.back()")
                s = game.until("pop-up closed", lambda s: game.node(f"{GAME}/GDPR", s) is None)
                seen.append(f"pop-up closed on {s['screen']}")
                time.sleep(0.3)
                browser.evaluate("history.back()")
                left = browser.wait_for("location.href === 'about:blank' ? 'left' : ''", 10)
                seen.append(left)
                return seen == ["levels", "home", "pop-up closed on home", "left"], str(seen)
            results.run("back: game -> levels -> home, a pop-up closes, home leaves the page",
                        back_on_each_screen)

            def targets():
                browser.navigate(server.url("index.html"))
                game.wait_started()
                small = touch_targets(game, 390)
                game.tap(f"{GAME}/homeScene/startBt")
                game.until("level buttons", lambda s: game.node(f"{LEVELS}/level50", s), 10)
                time.sleep(0.5)
                small += touch_targets(game, 390)
                # Level 1 as each kind with small pieces in turn: numbers, matchsticks, sudoku.
                for record, shot in (("", "number"), ("1,1,1,7,10", "matchsticks"),
                                     ("4,5", "sudoku")):
                    if record:
                        browser.evaluate(
                            f'Module.ccall("fifty_set_level_record", null, ["number", "string"],'
                            f' [1, "{record}"])')
                    game.tap(f"{LEVELS}/level1")
                    game.until("level 1", lambda s: s["screen"] == "game")
                    time.sleep(0.8)
                    browser.screenshot(SHOTS.format(f"8-targets-{shot}"))
                    small += touch_targets(game, 390)
                    browser.evaluate("history.back()")
                    game.until("level list", lambda s: s["screen"] == "levels")
                    time.sleep(0.6)
                return not small, "; ".join(small)
            results.run("390x844: every node a finger presses reaches 44 CSS px", targets)

            def offline_with_progress():
                browser.reload()  # level 1 a number level again
                game.wait_started()
                win_level1(game)
                deadline = time.monotonic() + 10
                while game.saved() < 1 and time.monotonic() < deadline:
                    time.sleep(0.05)
                browser.wait_for(WORKER_READY, 30, await_promise=True)
                server.stop()
                browser.set_offline(True)
                try:
                    browser.reload()
                    game.wait_started()
                    s = game.state()
                    browser.screenshot(SHOTS.format("9-offline"))
                finally:
                    browser.set_offline(False)
                    server.start()
                return (s["screen"] == "home" and s["settings"].get("stat1") == 1,
                        f"screen {s['screen']}, stat1 {s['settings'].get('stat1')}")
            results.run("with the server gone and the network offline a reload plays, level 1 "
                        "still solved", offline_with_progress)

            def open_level_1_marked():
                """Level 1 opened from home, the page marked: a reload would clear the mark."""
                game.tap(f"{GAME}/homeScene/startBt")
                game.until("level buttons", lambda s: game.node(f"{LEVELS}/level1", s), 10)
                time.sleep(0.5)
                game.tap(f"{LEVELS}/level1")
                game.until("level 1", lambda s: s["screen"] == "game")
                browser.evaluate("window.stillHere = true")

            def new_build_at_next_start():
                browser.wait_for(WORKER_READY, 30, await_promise=True)  # the first build cached
                first = offline_cache(browser)
                second = put_build(site, "2")
                browser.reload()
                game.wait_started()
                before = browser.evaluate(BUILD_MARK)
                # The new build downloads while the old one plays; opening a level meanwhile.
                open_level_1_marked()
                browser.wait_for(WORKER_WAITING, 30, await_promise=True)
                # The page notes the waiting build on the worker's state change, a task of its
                # own: a reload before it would take the build a start later, as designed.
                browser.wait_for("!!localStorage.getItem('fiftyUpdateWaiting')", 10)
                mid = (browser.evaluate("window.stillHere === true"), game.state()["screen"],
                       browser.evaluate(BUILD_MARK))
                # The page that switches must fetch nothing through the old worker: a fetch
                # reaching it as it stops restarts it, and the browser then holds the switch.
                browser.send("Network.enable")
                since = len(browser.events)
                browser.reload()
                browser.wait_for(f"({BUILD_MARK}) === '2'", 20)
                game.wait_started()
                fetched = first_page_fetches(browser.events[since:])
                browser.wait_for(WORKER_READY, 30, await_promise=True)
                after = offline_cache(browser)
                return (before == "" and mid == (True, "game", "") and after == [second]
                        and first != after and not fetched,
                        f"caches {first} -> {after} (want [{second}]), page before {before!r}, "
                        f"while the new one downloaded {mid}, fetched by the switching page "
                        f"{fetched}")
            results.run("a new build: fetched while the old plays, taken at the next start, the "
                        "old cache deleted", new_build_at_next_start)

            def partial_download_keeps_old():
                kept = offline_cache(browser)
                third = put_build(site, "3", missing="fifty.data")
                try:
                    browser.reload()
                    game.wait_started()
                    # Its install fails on the missing file; give it time to try.
                    browser.evaluate("navigator.serviceWorker.getRegistration()"
                                     ".then(r => r.update()).catch(() => 0)", await_promise=True)
                    time.sleep(2)
                    waiting = browser.evaluate(WORKER_WAITING, await_promise=True)
                    browser.reload()
                    game.wait_started()
                    mark, s, caches = browser.evaluate(BUILD_MARK), game.state(), offline_cache(browser)
                finally:
                    os.rename(os.path.join(site, "fifty.data.away"), os.path.join(site, "fifty.data"))
                return (not waiting and mark == "2" and s["screen"] == "home" and caches == kept
                        and third not in caches,
                        f"waiting {waiting}, page {mark!r}, screen {s['screen']}, caches {caches}")
            results.run("a new build missing a file is not taken: the old one plays on",
                        partial_download_keeps_old)

            def late_switch_waits():
                # The build left by the step above, complete again, installs as the page plays;
                # at the next start its switch is held.
                browser.evaluate("navigator.serviceWorker.getRegistration()"
                                 ".then(r => r.update()).catch(() => 0)", await_promise=True)
                browser.wait_for(WORKER_WAITING, 30, await_promise=True)
                browser.wait_for("!!localStorage.getItem('fiftyUpdateWaiting')", 10)
                hook = browser.send("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": HOLD_TAKE_OVER})["identifier"]
                try:
                    browser.reload()
                    game.wait_started()  # after the page's 3 s, the old build
                finally:
                    browser.send("Page.removeScriptToEvaluateOnNewDocument",
                                 {"identifier": hook})
                started = browser.evaluate(BUILD_MARK)
                links = browser.evaluate("[...document.querySelectorAll('link[href]')]"
                                         ".filter(l => l.href.startsWith('data:')).length")
                open_level_1_marked()
                # Now the browser makes the switch, mid-level.
                browser.evaluate("window.fiftyLetSwitch = true; navigator.serviceWorker"
                                 ".getRegistration().then(r => r.waiting.postMessage('take-over'))",
                                 await_promise=True)
                browser.wait_for(WORKER_SWITCHED, 20, await_promise=True)
                time.sleep(1)
                kept = (browser.evaluate("window.stillHere === true"), game.state()["screen"])
                browser.reload()
                game.wait_started()
                taken = browser.evaluate(BUILD_MARK)
                return (started == "2" and links == 0 and kept == (True, "game") and taken == "3",
                        f"held start {started!r} (links at data: {links}), after the late switch "
                        f"(not reloaded, screen) {kept}, next start {taken!r}")
            results.run("a new build the browser switches to after the page stopped waiting: "
                        "no reload mid-level, taken at the next start", late_switch_waits)

        with Chromium(390, 844, 2, touch=True) as browser:
            screen_edges(browser, server, results)

        with Chromium(844, 390, 2, touch=True) as browser:
            game = Game(browser)
            browser.navigate(server.url("index.html"))
            game.wait_started()

            def bands_landscape():
                b = band_rows(browser)
                time.sleep(1.0)
                browser.screenshot(SHOTS.format("7-bands-844x390"))
                hint = browser.evaluate("!document.getElementById('turn').hidden")
                return (b["rows"] > 100 and b["flat"] == 0 and hint,
                        f"{b['flat']} of {b['rows']} band rows flat, turn hint shown {hint}")
            results.run("844x390: the game upright in the middle, the sides show the background "
                        "and the turn hint", bands_landscape)
    finally:
        server.stop()
        shutil.rmtree(site, ignore_errors=True)


VIBRATIONS = "window.fiftyBuzzes = []; navigator.vibrate = (ms) => { fiftyBuzzes.push(ms); return true; };"


def vibration(out: str, results: Results) -> None:
    with StaticServer(out) as server, Chromium(360, 640, 2, touch=True) as browser:
        game = Game(browser)
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": VIBRATIONS})
        browser.navigate(server.url("index.html"))
        game.wait_started()
        answer_consent(game)

        def wrong_then_win_then_silent():
            buzzes = []

            def answer(keys):
                for key in keys:
                    game.tap(f"{NUMBER}/keys/digit{key}")
                    time.sleep(0.2)
                game.tap(f"{NUMBER}/okBt")
                time.sleep(0.6)
                buzzes.append(browser.evaluate("fiftyBuzzes.splice(0)"))

            game.tap(f"{GAME}/homeScene/startBt")
            game.until("level buttons", lambda s: game.node(f"{LEVELS}/level1", s), 10)
            time.sleep(0.5)
            game.tap(f"{LEVELS}/level1")
            game.until("level 1", lambda s: s["screen"] == "game")
            time.sleep(0.5)
            answer("9")                              # wrong
            game.tap(f"{NUMBER}/clearBt")
            answer("21")                             # right: the interstitial first
            game.tap(f"{GAME}/ad/interstitial/closeBt")
            game.until("result panel", lambda s: s["result"], 15)
            buzzes.append(browser.evaluate("fiftyBuzzes.splice(0)"))
            game.tap(f"{GAME}/resultP/nextBt")
            game.until("level 2", lambda s: s["lv"] == 2 and not s["result"])
            time.sleep(0.6)
            game.tap(f"{GAME}/soundBt")
            game.until("sound off", lambda s: s["settings"].get("soundState") == 1)
            browser.evaluate("fiftyBuzzes.splice(0)")
            answer("9")                              # wrong, the sound off
            return buzzes == [[40], [], [120], []], f"vibrations per step {buzzes}"
        results.run("a vibration on a wrong answer and on a win, none with the sound off",
                    wrong_then_win_then_silent)


def first_frames(out: str, count: int) -> None:
    """Navigation to the first drawn frame: in a fresh profile, then (the worker having taken
    the page) reloaded with the network emulated offline, so everything comes from its cache."""
    fresh, cached = [], []
    with StaticServer(out) as server:
        for _ in range(count):
            with Chromium(360, 640, 2, touch=True) as browser:
                browser.navigate(server.url("index.html"))
                fresh.append(Game(browser).wait_started())
                browser.wait_for(WORKER_READY, 30, await_promise=True)
                browser.set_offline(True)
                browser.reload()
                cached.append(Game(browser).wait_started())
    for name, times in (("fresh profile", fresh), ("worker cache, offline reload", cached)):
        print(f"first frame, {name}: median {statistics.median(times):.0f} ms "
              f"(min {min(times):.0f}, max {max(times):.0f}, n={len(times)})")


BRICKS = f"{GAME}/gameScene/types/breakBricksControl"
# Every animation frame's interval, from now on, in ms (the game runs on these callbacks), and
# how long each of the game's frames ran (emscripten's main loop calls the two hooks round it).
FRAME_RECORDER = """(() => {
  window.fiftyFrameGaps = [];
  window.fiftyFrameWork = [];
  let last = 0, start = 0;
  Module.preMainLoop = () => { start = performance.now(); };
  Module.postMainLoop = () => { fiftyFrameWork.push(performance.now() - start); };
  const tick = (t) => {
    if (last) fiftyFrameGaps.push(t - last);
    last = t;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
})()"""


def percentile(values: list[float], p: float) -> float:
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def bricks_throttled(out: str, runs: int, rate: float = 4, seconds: float = 3) -> None:
    """The bricks volley of level 47 played by touch, the page's frame intervals measured while
    its balls fly, the CPU slowed `rate` times (DevTools' CPU throttling) and not slowed."""
    with StaticServer(out) as server, Chromium(360, 640, 2, touch=True) as browser:
        game = Game(browser)
        browser.navigate(server.url("index.html"))
        game.wait_started()
        answer_consent(game)
        game.tap(f"{GAME}/homeScene/startBt")
        game.until("level buttons", lambda s: game.node(f"{LEVELS}/level47", s), 10)
        time.sleep(0.8)
        game.tap(f"{LEVELS}/level47")
        browser.evaluate(FRAME_RECORDER)
        ball = re.compile(re.escape(f"{BRICKS}/playArea/stage/ballT/") + r"\d+$")
        for throttle in [rate, 1] * runs:
            s = game.until("the volley's ball waiting", lambda s: s["screen"] == "game" and sum(
                1 for n in s["nodes"] if ball.match(n["path"])) == 1, 30)
            time.sleep(1.0)
            x, y, w, h = next(n for n in s["nodes"] if ball.match(n["path"]))["rect"]
            bx, by = x + w / 2, y + h / 2
            # Nearly straight up, a little to the side: the balls bounce round the bricks.
            path = [(bx, by - 120)] + [(bx + 8 * i, by - 120 - 50 * i) for i in range(1, 7)]
            browser.send("Emulation.setCPUThrottlingRate", {"rate": throttle})
            for i, (px, py) in enumerate(path):
                cx, cy = game.page_of(px, py)
                point = {"x": cx, "y": cy, "radiusX": 1, "radiusY": 1, "force": 1, "id": 0}
                browser.send("Input.dispatchTouchEvent", {
                    "type": "touchStart" if i == 0 else "touchMove", "touchPoints": [point]})
                time.sleep(0.05)
            browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            time.sleep(1.0)  # the balls leave one after another: all of them out
            browser.evaluate("fiftyFrameGaps.splice(0), fiftyFrameWork.splice(0)")
            time.sleep(seconds)
            gaps = browser.evaluate("fiftyFrameGaps.splice(0)")
            work = browser.evaluate("fiftyFrameWork.splice(0)")
            browser.send("Emulation.setCPUThrottlingRate", {"rate": 1})
            flying = sum(1 for n in game.state()["nodes"] if ball.match(n["path"]))
            print(f"bricks volley, CPU x{throttle:g}: frame interval p50 "
                  f"{percentile(gaps, 50):.1f} ms, p99 {percentile(gaps, 99):.1f} ms, max "
                  f"{max(gaps):.1f} ms over {len(gaps)} frames; the game's frame p50 "
                  f"{percentile(work, 50):.1f} ms, p99 {percentile(work, 99):.1f} ms "
                  f"({flying} balls still out)")
            # Called back, so that the next volley starts from one ball.
            if game.node(f"{BRICKS}/downBt"):
                game.tap(f"{BRICKS}/downBt")


def without_webgl2(out: str, results: Results) -> None:
    """A browser without WebGL 2 is told why the game cannot show, and fetches none of it."""
    with StaticServer(out) as server, Chromium(360, 640, 2, touch=True) as browser:
        browser.send("Page.addScriptToEvaluateOnNewDocument",
                     {"source": "delete window.WebGL2RenderingContext;"})
        browser.navigate(server.url("index.html"))

        def told():
            said = browser.wait_for(
                'document.getElementById("status").textContent.includes("WebGL 2") && '
                'document.getElementById("status").textContent', 10)
            time.sleep(0.5)
            fetched = browser.evaluate(
                'performance.getEntriesByType("resource").map(e => e.name)'
                '.filter(n => /fifty\\.(js|wasm|data)$/.test(n)).length')
            browser.screenshot(SHOTS.format("9-no-webgl2"))
            return fetched == 0, f"status {said!r}, game files fetched {fetched}"
        results.run("without WebGL 2 the page says so and loads nothing of the game", told)


GROUPS = {"play": play, "two-tabs": two_tabs, "web-app": web_app, "vibration": vibration,
          "storage": storage_failing, "no-webgl2": without_webgl2}


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--out", default=os.path.join(root, "web", "out"))
    parser.add_argument("--first-frames", type=int, default=0, metavar="N")
    parser.add_argument("--bricks-throttled", type=int, default=0, metavar="N",
                        help="only measures the bricks volley's frames, N volleys each way")
    parser.add_argument("--shots", metavar="DIR", help="folder for the screenshots")
    parser.add_argument("--only", default="", metavar="TEXT",
                        help="runs only the checks whose name holds TEXT")
    parser.add_argument("--group", choices=sorted(GROUPS), action="append",
                        help="runs only this group of checks (may be repeated)")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.out, "fifty.wasm")):
        print(f"test_browser: {args.out} has no build; run bash web/build.sh first")
        print("0 passed, 1 failed")
        return 1
    ensure_chromium()
    global SHOTS
    shots = args.shots or tempfile.mkdtemp(prefix="fifty-web-")
    os.makedirs(shots, exist_ok=True)
    SHOTS = os.path.join(shots, "{}.png")
    results = Results(args.only)
    if args.first_frames:
        # Timed alone: the other checks would only wait on it.
        first_frames(args.out, args.first_frames)
        return 0
    if args.bricks_throttled:
        bricks_throttled(args.out, args.bricks_throttled)
        return 0
    for name, group in GROUPS.items():
        if not args.group or name in args.group:
            group(args.out, results)
    print(f"{results.passed} passed, {results.failed} failed; screenshots in {shots}")
    return 0 if results.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""A seeded monkey on the real binary: random taps, drags, keys, level jumps, waits and bad lines
(invalid UTF-8 among them) through --control. Every line must get exactly one valid JSON answer,
the game must never end before `quit`, and afterwards the settings store must be a valid
database holding only whole numbers.

Every few hundred events it reads `state`: half of its taps and drags then start on a node shown
at that moment (a piece of the open panel, a button), so pop-ups, pieces and keypads get pressed,
not only empty space. At the end it prints how often each puzzle type's panel was seen open.

    monkey.py BINARY [--events N] [--seed S] [--data-dir DIR]

The seed is printed first, so a failing run can be repeated exactly.
"""
import argparse
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

KEYS = ["escape", "m", "backspace", "return", "up", "down", "left", "right", "q", "a", "e",
        "0", "1", "5", "9", "ctrl+r", "ctrl+z"]
BAD_LINES = [b"\xff", b"tap \xc3\x28 1", b"shot \xfe\xfe", b"\x00", b"key \xe2\x82", b"level x",
             b"level 0", b"level 51", b"level -3", b"tap", b"tap 1e99 -1e99", b"drag 1 2 3",
             b"frames -1", b"wait nan", b"wait 1e12", b"state extra", b"", b"   ",
             b"key", b"key nosuchkey", b"\xef\xbb\xbfstate", b"x" * 5000]


PANELS = "Canvas/Game/gameScene/types/"


def target_point(rng, targets):
    """A point to press: inside a node seen on screen, or anywhere (also a little off it)."""
    if targets and rng.random() < 0.5:
        x, y, w, h = rng.choice(targets)
        return x + rng.uniform(0.1, 0.9) * w, y + rng.uniform(0.1, 0.9) * h
    return rng.uniform(-20, 740), rng.uniform(-20, 1300)


def shown_targets(state):
    """Rects worth pressing: the open panel's pieces and every button, on screen and not tiny."""
    out = []
    for n in state.get("nodes", []):
        x, y, w, h = n["rect"]
        if w < 4 or h < 4 or x + w < 0 or y + h < 0 or x > 720 or y > 1280:
            continue
        if n["path"].startswith(PANELS) or n.get("button") is not None:
            out.append((x, y, w, h))
    return out


def random_line(rng, targets=()):
    r = rng.random()
    x, y = target_point(rng, targets)
    if r < 0.40:
        return f"tap {x:.1f} {y:.1f}".encode()
    if r < 0.55:
        x2, y2 = target_point(rng, targets) if rng.random() < 0.5 else (x + rng.uniform(-300, 300),
                                                                          y + rng.uniform(-300, 300))
        return f"drag {x:.1f} {y:.1f} {x2:.1f} {y2:.1f} {rng.randint(1, 4)}".encode()
    if r < 0.62:
        return rng.choice(["down", "move", "up"]).encode() + f" {x:.1f} {y:.1f}".encode()
    if r < 0.72:
        return b"key " + rng.choice(KEYS).encode()
    if r < 0.78:
        return f"level {rng.randint(1, 50)}".encode()
    if r < 0.86:
        return f"wait {rng.choice([0.05, 0.2, 0.5, 1.2])}".encode()
    if r < 0.90:
        return f"frames {rng.randint(1, 30)}".encode()
    if r < 0.93:
        return b"state"
    return rng.choice(BAD_LINES)


def check_store(data_dir):
    path = os.path.join(data_dir, "settings.db")
    if not os.path.exists(path):
        return "no settings.db was written"
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        if verdict != "ok":
            return "integrity check: " + verdict
        for key, value in db.execute("SELECT key, value FROM settings"):
            if not isinstance(value, int):
                return f"{key!r} holds {value!r}"
    finally:
        db.close()
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--events", type=int, default=50000)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--data-dir", default=None)
    ap.add_argument("--look-every", type=int, default=200,
                    help="read the state (and the nodes to aim at) every N events")
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.SystemRandom().randrange(1 << 31)
    print(f"monkey: seed {seed}, {a.events} events", flush=True)
    rng = random.Random(seed)
    data_dir = a.data_dir or tempfile.mkdtemp(prefix="fifty-monkey-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    # The log goes to a file: a pipe nobody reads until the end fills up on a long run and
    # stops the game in the middle of a line.
    errlog = tempfile.TemporaryFile()
    proc = subprocess.Popen([os.path.abspath(a.binary), "--headless", "--control", "--seed", str(seed),
                             "--data-dir", data_dir], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=errlog, env=env,
                            cwd=data_dir)
    # Start where the puzzles are: home, then the level list.
    script = [b"tap 360 760", b"wait 3"]
    started = time.monotonic()
    failure = None
    targets = []
    seen_types = {}  # puzzle type -> times its panel was seen open
    seen_screens = {}  # screen (a generated or daily puzzle's game screen named so) -> looks
    for i in range(a.events):
        looking = i >= len(script) and i % a.look_every == 0
        if looking:
            line = b"state"
        else:
            line = script[i] if i < len(script) else random_line(rng, targets)
        try:
            proc.stdin.write(line + b"\n")
            proc.stdin.flush()
            answer = proc.stdout.readline()
        except BrokenPipeError:
            answer = b""
        if not answer:
            failure = f"event {i}: the game ended on {line!r}"
            break
        try:
            reply = json.loads(answer.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            failure = f"event {i}: {line!r} got an answer that is not JSON ({e}): {answer[:200]!r}"
            break
        if not isinstance(reply, dict) or "ok" not in reply:
            failure = f"event {i}: {line!r} answered {answer[:200]!r}"
            break
        if looking and reply.get("ok"):
            targets = shown_targets(reply)
            screen = reply.get("screen")
            if screen == "game" and reply.get("puzzle", "level") != "level":
                screen = "game/" + reply["puzzle"]
            if any("finaleScene" in n["path"] for n in reply.get("nodes", [])):
                screen = "finale"
            seen_screens[screen] = seen_screens.get(screen, 0) + 1
            if reply.get("screen") == "game":
                t = reply.get("type")
                seen_types[t] = seen_types.get(t, 0) + 1
        if (i + 1) % 10000 == 0:
            print(f"monkey: {i + 1} events, {time.monotonic() - started:.0f} s", flush=True)
    if failure is None:
        try:
            proc.stdin.write(b"quit\n")
            proc.stdin.flush()
        except BrokenPipeError:
            pass
    try:
        proc.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        failure = failure or "the game did not end after quit"
    errlog.seek(0)
    err = errlog.read()
    if failure is None and proc.returncode != 0:
        failure = f"exit status {proc.returncode}"
    sanitizer = [ln for ln in err.decode("utf-8", "replace").splitlines()
                 if "Sanitizer" in ln or "runtime error" in ln]
    if failure is None and sanitizer:
        failure = "sanitizer report: " + sanitizer[0]
    if failure is None:
        failure = check_store(data_dir)
    if failure:
        print(f"monkey: FAILED with seed {seed}: {failure}", flush=True)
        print(err.decode("utf-8", "replace")[-4000:], file=sys.stderr)
        if a.data_dir is None:
            print(f"monkey: data kept in {data_dir}", flush=True)
        return 1
    tally = ", ".join(f"{t}: {seen_types.get(t, 0)}" for t in range(11))
    print(f"monkey: panels seen open by type (type: looks) {tally}", flush=True)
    screens = ", ".join(f"{k}: {v}" for k, v in sorted(seen_screens.items()))
    print(f"monkey: screens seen (screen: looks) {screens}", flush=True)
    print(f"monkey: {a.events} events, seed {seed}: no crash, every answer JSON, store valid "
          f"({time.monotonic() - started:.0f} s)", flush=True)
    if a.data_dir is None:
        shutil.rmtree(data_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

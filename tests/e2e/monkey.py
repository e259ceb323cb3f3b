#!/usr/bin/python3
"""A seeded monkey on the real binary: random taps, drags, keys, level jumps, waits and bad lines
(invalid UTF-8 among them) through --control. Every line must get exactly one valid JSON answer,
the game must never end before `quit`, and afterwards the settings store must be a valid
database holding only whole numbers.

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
        "0", "1", "5", "9"]
BAD_LINES = [b"\xff", b"tap \xc3\x28 1", b"shot \xfe\xfe", b"\x00", b"key \xe2\x82", b"level x",
             b"level 0", b"level 51", b"level -3", b"tap", b"tap 1e99 -1e99", b"drag 1 2 3",
             b"frames -1", b"wait nan", b"wait 1e12", b"state extra", b"", b"   ",
             b"key", b"key nosuchkey", b"\xef\xbb\xbfstate", b"x" * 5000]


def random_line(rng):
    r = rng.random()
    x, y = rng.uniform(-20, 740), rng.uniform(-20, 1300)
    if r < 0.40:
        return f"tap {x:.1f} {y:.1f}".encode()
    if r < 0.55:
        x2, y2 = rng.uniform(0, 720), rng.uniform(0, 1280)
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
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.SystemRandom().randrange(1 << 31)
    print(f"monkey: seed {seed}, {a.events} events", flush=True)
    rng = random.Random(seed)
    data_dir = a.data_dir or tempfile.mkdtemp(prefix="fifty-monkey-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    proc = subprocess.Popen([os.path.abspath(a.binary), "--headless", "--control", "--seed", str(seed),
                             "--data-dir", data_dir], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                            cwd=data_dir)
    # Start where the puzzles are: home, then the level list.
    script = [b"tap 360 760", b"wait 3"]
    started = time.monotonic()
    failure = None
    for i in range(a.events):
        line = script[i] if i < len(script) else random_line(rng)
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
        if (i + 1) % 10000 == 0:
            print(f"monkey: {i + 1} events, {time.monotonic() - started:.0f} s", flush=True)
    if failure is None:
        try:
            proc.stdin.write(b"quit\n")
            proc.stdin.flush()
        except BrokenPipeError:
            pass
    try:
        _, err = proc.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        proc.kill()
        _, err = proc.communicate()
        failure = failure or "the game did not end after quit"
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
    print(f"monkey: {a.events} events, seed {seed}: no crash, every answer JSON, store valid "
          f"({time.monotonic() - started:.0f} s)", flush=True)
    if a.data_dir is None:
        shutil.rmtree(data_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

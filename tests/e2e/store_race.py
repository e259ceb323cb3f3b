#!/usr/bin/python3
"""Two copies of the game racing for one data folder, with a third program writing beside them.

    store_race.py BINARY [--minutes M] [--seed N]

Every round starts two games on the same folder at once (which one starts first alternates),
wins a level in each, and while they play another program holds a write transaction on the
store and adds a key of its own, holding it until both wins are made and half a minute of play
has passed: the writing game must say its save waits, and save the win within seconds of play
after the lock goes, without waiting for another save. Exactly one game writes: the other reads
the store, says in one line that another copy holds it, and saves nothing. After both quit, the
store is intact, nothing was set aside, every level solved before or by the writing game is
still solved, and the other program's key is there. A game whose saves wait for the other
program's lock fails the round: the lock goes only once that play is done, so the other program
gives up first (LOCK_LIMIT).
"""
import argparse
import os
import random
import shutil
import sqlite3
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crash_progress import WINS  # noqa: E402
from monkey import check_store  # noqa: E402
from store_faults import start  # noqa: E402

# Play under the lock after the wins, in seconds of game time: the writing game tries its save
# again once a second of it. The other program lets go once that play is done, or after
# LOCK_LIMIT seconds: a healthy game plays it in a second or two (a few on a loaded machine),
# one whose every try waits a second or more on the lock is still playing then.
LOCKED_PLAY = 30
LOCK_LIMIT = 30


class Outsider(threading.Thread):
    """Another program: a write transaction kept open until `release` is set (or LOCK_LIMIT
    has passed), then committed."""

    def __init__(self, db_path, key):
        super().__init__()
        self.db_path, self.key = db_path, key
        self.locked, self.release = threading.Event(), threading.Event()
        self.gave_up = False
        self.error = None

    def run(self):
        try:
            db = sqlite3.connect(self.db_path, timeout=LOCK_LIMIT, isolation_level=None)
            try:
                db.execute("BEGIN IMMEDIATE")
                db.execute("INSERT INTO settings(key, value) VALUES(?, 1) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value", (self.key,))
                self.locked.set()
                self.gave_up = not self.release.wait(LOCK_LIMIT)
                db.execute("COMMIT")
            finally:
                db.close()
        except sqlite3.Error as e:
            self.error = e
        finally:
            self.locked.set()


def stored_values(db_path):
    db = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True, timeout=10)
    try:
        return dict(db.execute("SELECT key, value FROM settings"))
    finally:
        db.close()


def round_(binary, d, rng, n, solved_before):
    games = [start(binary, d), start(binary, d)]
    if n % 2:
        games.reverse()
    levels = [rng.choice(sorted(WINS)) for _ in games]
    db_path = os.path.join(d, "settings.db")
    outsider_key = f"outsider{n}"
    outsider = None
    if os.path.exists(db_path):
        outsider = Outsider(db_path, outsider_key)
        outsider.start()
        outsider.locked.wait()
        assert outsider.error is None, f"round {n}: the other program got no lock: {outsider.error}"
    try:
        for g, lv in zip(games, levels):
            g.win(lv)
        if outsider:
            for g in games:
                g.cmd(f"wait {LOCKED_PLAY}")
    finally:
        if outsider:
            outsider.release.set()
            outsider.join()
    if outsider:
        assert not outsider.gave_up, \
            f"round {n}: the games were still playing after {LOCK_LIMIT} s: they waited on the lock"
        assert outsider.error is None, f"round {n}: the other program failed: {outsider.error}"
    # Once the lock has gone the waiting save is written within a few seconds of play, not only
    # at the next win or at quit.
    for g in games:
        g.cmd("wait 3")
    during = stored_values(db_path)
    lines = [g.quit() for g in games]
    readers = [i for i, ls in enumerate(lines) if any("another copy" in ln for ln in ls)]
    assert len(readers) == 1, f"round {n}: expected one game to stand aside, got {lines}"
    writer = 1 - readers[0]
    assert len(lines[readers[0]]) == 1, f"round {n}: {lines[readers[0]]}"
    assert all("waits" in ln or "saved again" in ln for ln in lines[writer]), \
        f"round {n}: {lines[writer]}"
    if outsider:
        # Its win was made under the lock: the save met it, said so, and wrote once it went.
        assert any("waits" in ln for ln in lines[writer]) and "saved again" in lines[writer][-1], \
            f"round {n}: the writing game did not report the lock, then save: {lines[writer]}"
    problem = check_store(d)
    assert problem is None, f"round {n}: {problem}"
    aside = [f for f in os.listdir(d) if ".broken-" in f]
    assert not aside, f"round {n}: set aside {aside}"
    stored = stored_values(db_path)
    now = {lv for lv in WINS if stored.get(f"stat{lv}") == 1}
    expected = solved_before | {levels[writer]}
    assert expected <= now, f"round {n}: lost {sorted(expected - now)}"
    assert during.get(f"stat{levels[writer]}") == 1, f"round {n}: the win was saved only at quit"
    if outsider:
        assert stored.get(outsider_key) == 1, f"round {n}: the other program's key is gone"
    return now


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--minutes", type=float, default=0.3)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    binary = os.path.abspath(a.binary)
    rng = random.Random(a.seed)
    tmp = tempfile.mkdtemp(prefix="fifty-race-")
    d = os.path.join(tmp, "data")
    end = time.monotonic() + a.minutes * 60
    solved, n = set(), 0
    try:
        while n == 0 or time.monotonic() < end:
            solved = round_(binary, d, rng, n, solved)
            n += 1
    except (AssertionError, RuntimeError) as e:
        print(f"store_race: FAILED after {n} rounds: {e}", flush=True)
        return 1
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print(f"store_race: {n} rounds in {a.minutes:g} min, {len(solved)} levels solved, "
          "nothing lost or set aside", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

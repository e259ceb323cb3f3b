#!/usr/bin/env python3
"""What a player's first start prints and keeps: one line and status 1 without a display (and
nothing stored), no folder made by --help or --version, and progress in the earlier data folder
(~/.local/share/fifty/fifty) moved once, with one line, nothing lost - the write-ahead log's
latest saves included. Usage: first_run.py BINARY"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

NO_DISPLAY = "no display: set DISPLAY or run under a desktop session"
SOLVED = {"stat1": 1, "stat2": 1, "stat3": 1, "showGDPR": 1, "soundOff": 1}


def run(binary, home, args, stdin="", extra_env=None):
    env = {"HOME": home, "PATH": "/usr/bin:/bin", "SDL_AUDIODRIVER": "dummy"}
    env.update(extra_env or {})
    return subprocess.run([binary] + args, input=stdin, capture_output=True, text=True,
                          timeout=60, env=env)


def settings(binary, home, extra_env=None):
    p = run(binary, home, ["--headless", "--control"], "state\nquit\n", extra_env)
    assert p.returncode == 0, p.stderr
    return json.loads(p.stdout.splitlines()[0])["settings"], p.stderr


def write_store(folder, values):
    """A store whose latest saves are still in its write-ahead log, as a game killed before
    its log was folded back leaves it: copied while the writer still has it open."""
    os.makedirs(folder)
    with tempfile.TemporaryDirectory() as scratch:
        db = sqlite3.connect(os.path.join(scratch, "settings.db"))
        db.execute("PRAGMA journal_mode=WAL")
        db.execute("PRAGMA wal_autocheckpoint=0")
        db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
        db.commit()
        db.executemany("INSERT INTO settings VALUES(?, ?)", values.items())
        db.commit()
        for name in ("settings.db", "settings.db-wal"):
            shutil.copy(os.path.join(scratch, name), folder)
        db.close()
    assert os.path.getsize(os.path.join(folder, "settings.db-wal")) > 0


def moved_lines(stderr):
    return [line for line in stderr.splitlines() if "progress moved" in line]


def main(binary):
    with tempfile.TemporaryDirectory() as home:
        p = run(binary, home, [])
        assert p.returncode == 1, (p.returncode, p.stderr)
        assert p.stdout == "" and p.stderr.count("\n") == 1 and NO_DISPLAY in p.stderr, p.stderr
        assert os.listdir(home) == [], f"a start without a display stored {os.listdir(home)}"
        for flag in ("--help", "--version"):
            assert run(binary, home, [flag]).returncode == 0
            assert os.listdir(home) == [], f"{flag} made {os.listdir(home)}"

    # Earlier folder only: moved at the first start with one line, then left alone.
    for label, xdg in (("home", None), ("xdg", "data")):
        with tempfile.TemporaryDirectory() as home:
            base = os.path.join(home, xdg) if xdg else os.path.join(home, ".local", "share")
            env = {"XDG_DATA_HOME": base} if xdg else {}
            new, old = os.path.join(base, "fifty"), os.path.join(base, "fifty", "fifty")
            write_store(old, SOLVED)
            kept = os.path.join(old, "settings.db.broken-1")
            open(kept, "wb").write(b"a damaged store kept aside")
            got, err = settings(binary, home, env)
            assert {k: got.get(k) for k in SOLVED} == SOLVED, (label, got)
            assert len(moved_lines(err)) == 1 and old in err and new in err, (label, err)
            assert not os.path.exists(old), (label, os.listdir(old))
            assert os.path.exists(os.path.join(new, "settings.db.broken-1")), label
            got, err = settings(binary, home, env)
            assert {k: got.get(k) for k in SOLVED} == SOLVED and not moved_lines(err), (label, err)

    # Both folders: the newer store is the one in use, the earlier one stays as it was.
    with tempfile.TemporaryDirectory() as home:
        new = os.path.join(home, ".local", "share", "fifty")
        write_store(os.path.join(new, "fifty"), {"stat1": 1})
        fresh = dict(SOLVED, stat9=1)
        db = sqlite3.connect(os.path.join(new, "settings.db"))
        db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
        db.executemany("INSERT INTO settings VALUES(?, ?)", fresh.items())
        db.commit()
        db.close()
        before = sorted(os.listdir(os.path.join(new, "fifty")))
        got, err = settings(binary, home)
        assert {k: got.get(k) for k in fresh} == fresh and not moved_lines(err), (got, err)
        assert sorted(os.listdir(os.path.join(new, "fifty"))) == before
    print("e2e first run: 4 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])

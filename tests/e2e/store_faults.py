#!/usr/bin/python3
"""The real game on a settings store that is broken or out of reach.

    store_faults.py BINARY [--only NAME]

Every case starts from a folder whose store holds two solved levels, breaks it (garbage,
truncated, a read-only file, a full disk, a folder that cannot be made or written, a pipe where
the file should be, no home folder at all), then
starts the game: it must start, write exactly one "settings:" line, play (a level won by taps
shows as solved), and lose nothing the folder had: the old values are still read, or a store it
cannot read is kept aside byte for byte. Where the fault can be taken away during or after the
run, the progress made meanwhile must be saved then.

Permission cases run the game as the user "nobody" when started as root (root writes through a
file's mode); the full disk needs a small tmpfs mount, and is skipped, saying so, where mounting
is not allowed.
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crash_progress import Run, taps_to_win, solved  # noqa: E402
from monkey import check_store  # noqa: E402

BEFORE = {1, 4}  # solved in the folder before it is broken
NOBODY = 65534


class Skip(Exception):
    pass


class Game(Run):
    """A run made by start(), optionally as another user."""

    def win(self, level):
        self.cmd(f"level {level}")
        self.cmd("wait 1")
        for t in taps_to_win(self.cmd("state"), level):
            self.cmd(t)
        self.cmd("wait 0.5")

    def solved(self):
        return solved(self.cmd("state")["settings"])

    def quit(self):
        self.cmd("quit")
        err = self.finish()
        if self.proc.returncode != 0:
            raise AssertionError(f"exit status {self.proc.returncode}:\n{err}")
        return [ln for ln in err.splitlines() if ln.startswith("settings:")]


def start(binary, data_dir, as_nobody=False):
    prefix = ()
    if as_nobody and os.geteuid() == 0:
        prefix = ("setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups")
    return Game(binary, data_dir, 7, prefix)


def progress_in(binary, data_dir, as_nobody=False):
    g = start(binary, data_dir, as_nobody)
    for lv in sorted(BEFORE):
        g.win(lv)
    assert g.solved() == BEFORE
    lines = g.quit()
    assert not lines, lines


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def one_line(lines, *words):
    assert len(lines) == 1, f"expected one settings line, got {lines}"
    for w in words:
        assert w in lines[0], f"{w!r} not in {lines[0]!r}"


def give_to_nobody(path):
    if os.geteuid() != 0:
        return
    for d, dirs, files in os.walk(path):
        os.chown(d, NOBODY, NOBODY)
        for f in files:
            os.chown(os.path.join(d, f), NOBODY, NOBODY)


def case_garbage(binary, tmp):
    d = os.path.join(tmp, "data")
    progress_in(binary, d)
    db = os.path.join(d, "settings.db")
    with open(db, "wb") as f:
        f.write(os.urandom(5000))
    kept = digest(db)
    g = start(binary, d)
    g.win(2)
    assert g.solved() == {2}
    one_line(g.quit(), "could not be read", "kept as")
    aside = [f for f in os.listdir(d) if f.startswith("settings.db.broken-") and "-wal" not in f
             and "-shm" not in f]
    assert len(aside) == 1 and digest(os.path.join(d, aside[0])) == kept, aside
    assert check_store(d) is None
    g = start(binary, d)
    assert g.solved() == {2}
    assert g.quit() == []


def case_truncated(binary, tmp):
    d = os.path.join(tmp, "data")
    progress_in(binary, d)
    db = os.path.join(d, "settings.db")
    with open(db, "r+b") as f:
        f.truncate(os.path.getsize(db) // 2)
    kept = digest(db)
    g = start(binary, d)
    g.win(2)
    assert g.solved() == {2}
    one_line(g.quit(), "could not be read")
    aside = [f for f in os.listdir(d) if f.startswith("settings.db.broken-") and f[-4:] not in
             ("-wal", "-shm")]
    assert len(aside) == 1 and digest(os.path.join(d, aside[0])) == kept, aside
    assert check_store(d) is None


def case_read_only_file(binary, tmp):
    d = os.path.join(tmp, "data")
    progress_in(binary, d)
    give_to_nobody(tmp)
    db = os.path.join(d, "settings.db")
    os.chmod(db, 0o444)
    before = digest(db)
    g = start(binary, d, as_nobody=True)
    assert g.solved() == BEFORE
    g.win(2)
    assert g.solved() == BEFORE | {2}
    one_line(g.quit(), "cannot be written")
    assert digest(db) == before
    # Writable again: the old progress is there and saving works.
    os.chmod(db, 0o644)
    g = start(binary, d, as_nobody=True)
    assert g.solved() == BEFORE
    g.win(5)
    lines = g.quit()
    assert lines == [], lines
    assert check_store(d) is None
    g = start(binary, d, as_nobody=True)
    assert g.solved() == BEFORE | {5}
    g.quit()


def case_read_only_folder(binary, tmp):
    d = os.path.join(tmp, "data")
    progress_in(binary, d)
    give_to_nobody(tmp)
    os.chmod(d, 0o555)
    g = start(binary, d, as_nobody=True)
    assert g.solved() == BEFORE
    g.win(2)
    assert g.solved() == BEFORE | {2}
    one_line(g.quit(), "cannot be written")
    os.chmod(d, 0o755)
    g = start(binary, d, as_nobody=True)
    assert g.solved() == BEFORE
    g.quit()


def case_folder_cannot_be_made(binary, tmp):
    blocker = os.path.join(tmp, "a-file")
    open(blocker, "w").close()
    d = os.path.join(blocker, "data")  # under a file: can never be made
    g = start(binary, d)
    assert g.solved() == set()
    g.win(2)
    assert g.solved() == {2}
    one_line(g.quit(), "cannot create")


def case_missing_folder(binary, tmp):
    d = os.path.join(tmp, "not", "there", "yet")
    g = start(binary, d)
    g.win(2)
    assert g.quit() == []
    assert check_store(d) is None
    g = start(binary, d)
    assert g.solved() == {2}
    g.quit()


def case_full_disk(binary, tmp):
    mnt = os.path.join(tmp, "small")
    os.mkdir(mnt)
    r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512k", "tmpfs", mnt],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise Skip("mounting a small tmpfs is not permitted here: " + r.stderr.strip())
    try:
        d = os.path.join(mnt, "data")
        progress_in(binary, d)
        filler = os.path.join(mnt, "filler")
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(fd, b"\0" * 4096):
                pass
        except OSError:
            pass
        os.close(fd)
        g = start(binary, d)
        assert g.solved() == BEFORE
        g.win(2)
        assert g.solved() == BEFORE | {2}
        # Room again: the next save writes what waited in memory too.
        os.remove(filler)
        g.win(5)
        lines = g.quit()
        # One line for the fault, one when saving works again.
        assert len(lines) == 2 and "cannot be written" in lines[0], lines
        assert "saved again" in lines[1], lines
        assert check_store(d) is None
        g = start(binary, d)
        assert g.solved() == BEFORE | {2, 5}
        g.quit()
    finally:
        subprocess.run(["umount", mnt])


def case_not_a_file(binary, tmp):
    # A pipe under the store's name once blocked the start for ever.
    d = os.path.join(tmp, "data")
    os.mkdir(d)
    os.mkfifo(os.path.join(d, "settings.db"))
    g = start(binary, d)
    g.win(2)
    assert g.solved() == {2}
    one_line(g.quit(), "not a regular file")
    assert os.listdir(d) == ["settings.db"], os.listdir(d)


def case_no_home(binary, tmp):
    env = {k: v for k, v in os.environ.items() if k not in ("HOME", "XDG_DATA_HOME")}
    env.update(SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    out = subprocess.run([binary, "--help"], env=env, cwd=tmp, capture_output=True, text=True,
                         timeout=60).stdout
    assert "kept only while the game runs" in out, out
    assert "saved as you play" not in out, out
    r = subprocess.run([binary, "--headless", "--control", "--ads-fill", "never"], input="quit\n",
                       env=env, cwd=tmp, capture_output=True, text=True, timeout=60)
    assert r.returncode == 0, r.stderr
    lines = [ln for ln in r.stderr.splitlines() if ln.startswith("settings:")]
    one_line(lines, "HOME", "only while the game runs", "--data-dir")
    assert os.listdir(tmp) == [], os.listdir(tmp)


CASES = [case_garbage, case_truncated, case_read_only_file, case_read_only_folder,
         case_folder_cannot_be_made, case_missing_folder, case_full_disk, case_not_a_file,
         case_no_home]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--only", default=None)
    a = ap.parse_args()
    binary = os.path.abspath(a.binary)
    failed = 0
    for case in CASES:
        name = case.__name__[len("case_"):]
        if a.only and name != a.only:
            continue
        tmp = tempfile.mkdtemp(prefix="fifty-store-")
        os.chmod(tmp, 0o755)
        try:
            case(binary, tmp)
            print(f"store_faults: {name}: ok", flush=True)
        except Skip as e:
            print(f"store_faults: {name}: SKIPPED, {e}", flush=True)
        except (AssertionError, RuntimeError) as e:
            failed += 1
            print(f"store_faults: {name}: FAILED: {e!r}", flush=True)
        finally:
            for dirpath, _, _ in os.walk(tmp):
                os.chmod(dirpath, 0o755)
            shutil.rmtree(tmp, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Progress survives a kill while it is being saved.

    crash_progress.py BINARY [--kills N] [--seed S]

Each round starts the real game on a data folder, opens a level that is not solved yet, plays
it to its win by taps (the number answers and the picture choices) and SIGKILLs the game a
random few tens of microseconds to a few milliseconds after the winning tap, while the store is
being written. Some rounds (--on-ad, a share) let the interstitial fill instead and kill the game
while it covers the won level, as closing the window or the system ending the app there would.
The next round's start is the check: the store opens without being set aside, every level whose
"stat" the game had reported before a kill is still solved, and so is every level killed on its
interstitial. Once every such
level is solved the folder starts afresh, so every round writes a new value. At the end a clean
run quits and the file must pass SQLite's integrity check.

The seed is printed first, so a failing run can be repeated exactly.
"""
import argparse
import json
import math
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from monkey import check_store  # noqa: E402

PANELS = "Canvas/Game/gameScene/types/"
# Levels won by taps alone: the number typed then OK, or the right picture.
WINS = {1: "21", 2: "35", 5: "27", 6: "13", 11: "71", 31: "5", 45: "364", 50: "51",
        4: "rss5", 10: "rss3", 21: "rss5", 35: "rss2"}


class Run:
    """One start of the game, read line by line without blocking past a kill. No ad fills (a
    win goes straight to its save) unless `ads`, and a first run's consent prompt is answered
    No."""

    def __init__(self, binary, data_dir, seed, prefix=(), ads=False):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        self.proc = subprocess.Popen(
            [*prefix, binary, "--headless", "--control", "--ads-fill",
             "always" if ads else "never", "--seed", str(seed), "--data-dir", data_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
            cwd="/")
        for n in self.cmd("state")["nodes"]:
            if n["path"] == "Canvas/Game/GDPR/noBt":
                self.cmd("tap " + centre(n))

    def send(self, *lines):
        self.proc.stdin.write(b"".join(ln.encode() + b"\n" for ln in lines))
        self.proc.stdin.flush()

    def answer(self):
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game ended early:\n" + self.finish())
        return json.loads(line)

    def cmd(self, line):
        self.send(line)
        return self.answer()

    def kill_after(self, seconds):
        """SIGKILL after `seconds`; returns every whole answer line written before it died."""
        time.sleep(seconds)
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        out = self.proc.stdout.read()
        # The last piece is a line cut short by the kill (or nothing): only whole lines count.
        return [json.loads(ln) for ln in out.split(b"\n")[:-1] if ln.strip()]

    def finish(self):
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        try:
            self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        return self.proc.stderr.read().decode("utf-8", "replace")


def centre(node):
    x, y, w, h = node["rect"]
    return f"{x + w / 2:.1f} {y + h / 2:.1f}"


def taps_to_win(state, level):
    """The tap lines that win `level`, found from the nodes on screen; the last one wins."""
    nodes = {n["path"][len(PANELS):]: n for n in state["nodes"] if n["path"].startswith(PANELS)}
    win = WINS[level]
    if win.startswith("rss"):
        return ["tap " + centre(nodes["choseImageScr/" + win])]
    taps = ["tap " + centre(nodes[f"enterNumber/keys/digit{d}"]) for d in win]
    return taps + ["tap " + centre(nodes["enterNumber/okBt"])]


def solved(settings):
    return {lv for lv in WINS if settings.get(f"stat{lv}") == 1}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--max-delay", type=float, default=0.008,
                    help="longest wait in seconds between the winning tap and the kill")
    ap.add_argument("--on-ad", type=float, default=0.3,
                    help="share of the rounds killed on the won level's interstitial")
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.SystemRandom().randrange(1 << 31)
    print(f"crash_progress: seed {seed}, {a.kills} kills", flush=True)
    rng = random.Random(seed)
    binary = os.path.abspath(a.binary)
    root = tempfile.mkdtemp(prefix="fifty-crash-")
    data_dir, folders = None, 0
    known = set()  # levels the game said were solved before it was killed
    outcomes = {"reported": 0, "kept unreported": 0, "not saved yet": 0, "on the interstitial": 0}
    pending = None  # the level of the last round, when its save was not reported
    started = time.monotonic()

    def fail(msg, log=""):
        print(f"crash_progress: FAILED with seed {seed} after {folders} folders: {msg}",
              flush=True)
        if log:
            print(log[-3000:], file=sys.stderr)
        print(f"crash_progress: data kept in {root}", flush=True)
        return 1

    for i in range(a.kills):
        left = []
        checked = False  # the last kill's folder is started once more before it is left
        while not left:  # the check of the last kill, on a fresh folder once all are solved
            if data_dir is None or (checked and known == set(WINS)):
                folders += 1
                data_dir = os.path.join(root, f"d{folders}")
                known = set()
            on_ad = rng.random() < a.on_ad
            run = Run(binary, data_dir, rng.randrange(1 << 30), ads=on_ad)
            try:
                state = run.cmd("state")
            except RuntimeError as e:
                return fail(f"round {i}: {e}")
            have = solved(state["settings"])
            if not known <= have:
                return fail(f"round {i}: levels {sorted(known - have)} were saved before the "
                            f"kill, or killed on their interstitial, and are not solved",
                            run.finish())
            # A save that finished just before the kill but went unreported counts from now.
            if pending is not None:
                outcomes["kept unreported" if pending in have else "not saved yet"] += 1
                pending = None
            known |= have
            checked = True
            left = sorted(set(WINS) - known)
            if not left:
                run.finish()
        level = rng.choice(left)
        run.cmd(f"level {level}")
        run.cmd("wait 1")
        taps = taps_to_win(run.cmd("state"), level)
        for t in taps[:-1]:
            run.cmd(t)
        if on_ad:
            run.cmd(taps[-1])
            if not any(n["path"] == "Canvas/Game/ad/interstitial"
                       for n in run.cmd("state")["nodes"]):
                return fail(f"round {i}: level {level} was won but no interstitial came",
                            run.finish())
            # The game showed the ad for a won level: it is solved whenever the game ends now.
            run.kill_after(rng.uniform(0, a.max_delay))
            run.proc.stderr.read()
            known.add(level)
            outcomes["on the interstitial"] += 1
        else:
            run.send(taps[-1], "state")
            # Spread evenly on a log scale: as many kills inside the save as after it.
            answers = run.kill_after(
                math.exp(rng.uniform(math.log(2e-5), math.log(a.max_delay))))
            log = run.proc.stderr.read().decode("utf-8", "replace")
            if "could not be read" in log:
                return fail(f"round {i}: the store was set aside", log)
            for ans in answers:
                if "settings" in ans:
                    known |= solved(ans["settings"])
            if level in known:
                outcomes["reported"] += 1
            else:
                pending = level
        if (i + 1) % 100 == 0:
            print(f"crash_progress: {i + 1} kills, {time.monotonic() - started:.0f} s", flush=True)

    # The last folder once more, then a clean end and SQLite's own check of the file.
    run = Run(binary, data_dir, 1)
    have = solved(run.cmd("state")["settings"])
    run.cmd("quit")
    log = run.finish()
    if not known <= have:
        return fail(f"levels {sorted(known - have)} were lost", log)
    if run.proc.returncode != 0:
        return fail(f"the last run ended with status {run.proc.returncode}", log)
    problem = check_store(data_dir)
    if problem:
        return fail(problem, log)
    for d in range(1, folders + 1):
        if any(".broken-" in f for f in os.listdir(os.path.join(root, f"d{d}"))):
            return fail(f"folder d{d} had a store set aside")
    print(f"crash_progress: {a.kills} kills over {folders} folders, seed {seed}: every store "
          f"opened, no reported save lost; kills by when they came: "
          f"{', '.join(f'{k} {v}' for k, v in outcomes.items())} ({time.monotonic() - started:.0f} s)", flush=True)
    shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

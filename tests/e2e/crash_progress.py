#!/usr/bin/python3
"""Progress survives a kill while it is being saved.

    crash_progress.py BINARY [--kills N] [--seed S] [--on-ad F] [--generated F]

Each round starts the real game on a data folder, opens a level that is not solved yet, plays
it to its win by taps (the number answers and the picture choices) and SIGKILLs the game a
random few tens of microseconds to a few milliseconds after the winning tap, while the store is
being written. Some rounds (--on-ad, a share) let the interstitial fill instead and kill the game
while it covers the won level, as closing the window or the system ending the app there would.
The next round's start is the check: the store opens without being set aside, every level whose
"stat" the game had reported before a kill is still solved, and so is every level killed on its
interstitial.

Other rounds (--generated, a share) open a generated puzzle instead: a sudoku or lights puzzle of
a random grade from "More puzzles", or now and then the daily puzzle. Either it is solved and the
game killed just after the check button's tap, or it is killed in the middle of play, a few taps
in flight. The next start must keep every count of solved generated puzzles, every daily day and
streak the game reported, and every open puzzle's seed it reported, unless that grade has been
solved since. (The daily of a kind solved some other way than a check button's tap, or already
solved today, is only killed in play.)

Once every level is solved the folder starts afresh, so every round writes a new value. At the
end a clean run quits and the file must pass SQLite's integrity check.

The seed is printed first, so a failing run can be repeated exactly.
"""
import argparse
import datetime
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
from fifty_driver import TAP_WINS, taps_to_win  # noqa: E402
from monkey import check_store  # noqa: E402
from solvers import lights, sudoku  # noqa: E402

HOME = "Canvas/Game/homeScene/"
MORE = "Canvas/Game/moreScene/list/"
# Generated kinds whose win is a check button's tap: the kill can follow that tap closely.
CHECKED_KINDS = {4: "sudokuPuzzle", 5: "lightUpScr"}
GRADES = ("easy", "medium", "hard", "expert")
WINS = TAP_WINS


class Run:
    """One start of the game, read line by line without blocking past a kill. No ad fills (a
    win goes straight to its save) unless `ads`, and a first run's consent prompt is answered
    No."""

    def __init__(self, binary, data_dir, seed, prefix=(), ads=False):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        # The log goes to a file: a pipe nobody reads until the end fills up on a long round.
        self.errlog = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(
            [*prefix, binary, "--headless", "--control", "--ads-fill",
             "always" if ads else "never", "--seed", str(seed), "--data-dir", data_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.errlog, env=env, cwd="/")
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
        return self.log()

    def log(self):
        """What the game wrote on standard error."""
        self.errlog.seek(0)
        return self.errlog.read().decode("utf-8", "replace")


def centre(node):
    x, y, w, h = node["rect"]
    return f"{x + w / 2:.1f} {y + h / 2:.1f}"


def solved(settings):
    return {lv for lv in WINS if settings.get(f"stat{lv}") == 1}


def node(state, path):
    return next((n for n in state["nodes"] if n["path"] == path), None)


def winning_taps(state):
    """The tap lines that solve the open generated sudoku or lights puzzle, its check button's
    last; None for another kind."""
    kind = state["type"]
    if kind == 4:
        values, cells = sudoku.read_board(state)
        answer = sudoku.solve(values, cells)
        taps = []
        for k in cells:
            taps += ["tap " + centre(node(state, sudoku.CELL % k)),
                     "tap " + centre(sudoku.pad_key(state, answer[k]))]
        return taps + ["tap " + centre(node(state, sudoku.PANEL + "okBt"))]
    if kind == 5:
        pattern = lights.solve(*lights.read_board(state))
        taps = ["tap " + centre(node(state, lights.GRID + f"lamp{r}_{c}"))
                for r, row in enumerate(pattern) for c, on in enumerate(row) if on]
        return taps + ["tap " + centre(node(state, lights.P + "checkBt"))]
    return None


class GeneratedProgress:
    """What the game reported saved of the generated puzzles and the daily puzzle in one
    folder: every count and day as high as reported, and every puzzle reported left open still
    there unless its slot was solved since."""

    def __init__(self):
        self.values = {}  # more.<panel>.<grade>, daily.last, daily.streak -> highest reported
        self.seeds = {}  # more.<panel>.<grade>.seed -> (seed, the slot's count then)

    def note(self, settings):
        for key, value in settings.items():
            if key.startswith("more.") and key.endswith(".seed"):
                if value:
                    self.seeds[key] = (value, settings.get(key[:-len(".seed")], 0))
            elif key.startswith("more.") or key in ("daily.last", "daily.streak"):
                self.values[key] = max(self.values.get(key, 0), value)

    def lost(self, settings):
        """What a start finds missing of it."""
        out = [f"{k} is {settings.get(k, 0)}, {v} was reported"
               for k, v in self.values.items() if settings.get(k, 0) < v]
        for k, (seed, count) in self.seeds.items():
            slot = k[:-len(".seed")]
            if settings.get(k) != seed and settings.get(slot, 0) <= count:
                out.append(f"{k} is {settings.get(k)}, the open puzzle {seed} was reported")
        return out


def open_generated(run, rng):
    """From home, the daily puzzle (now and then) or a sudoku or lights puzzle of a random grade
    from "More puzzles"; (its state, the key its win raises)."""
    run.cmd("wait 0.5")  # the home screen fades in
    s = run.cmd("state")
    daily = node(s, HOME + "dailyBt")
    if daily and rng.random() < 0.3:
        run.cmd("tap " + centre(daily))
        run.cmd("wait 3.5")  # a tiles board grows in
        return run.cmd("state"), "daily.last"
    run.cmd("tap " + centre(node(s, HOME + "moreBt")))
    run.cmd("wait 1")
    panel, grade = rng.choice(sorted(CHECKED_KINDS.values())), rng.choice(GRADES)
    run.cmd("tap " + centre(node(run.cmd("state"), MORE + panel + "/" + grade)))
    run.cmd("wait 0.5")
    return run.cmd("state"), f"more.{panel}.{grade}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--max-delay", type=float, default=0.008,
                    help="longest wait in seconds between the winning tap and the kill")
    ap.add_argument("--on-ad", type=float, default=0.3,
                    help="share of the rounds killed on the won level's interstitial")
    ap.add_argument("--generated", type=float, default=0.3,
                    help="share of the rounds killed on a generated or daily puzzle")
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.SystemRandom().randrange(1 << 31)
    print(f"crash_progress: seed {seed}, {a.kills} kills", flush=True)
    rng = random.Random(seed)
    binary = os.path.abspath(a.binary)
    root = tempfile.mkdtemp(prefix="fifty-crash-")
    data_dir, folders = None, 0
    known = set()  # levels the game said were solved before it was killed
    generated = GeneratedProgress()
    outcomes = {"reported": 0, "kept unreported": 0, "not saved yet": 0, "on the interstitial": 0,
                "generated won reported": 0, "generated won kept unreported": 0,
                "generated won not saved yet": 0, "generated during play": 0, "of them daily": 0}
    levels_checked = 0  # levels found solved as reported, summed over the starts
    generated_checked = 0  # generated counts, days and open puzzles found as reported, the same
    pending = None  # the level of the last round, when its save was not reported
    pending_generated = None  # (key, value before) of the last generated win, when unreported
    today = (datetime.date.today() - datetime.date(1970, 1, 1)).days
    started = time.monotonic()

    def fail(msg, log=""):
        print(f"crash_progress: FAILED with seed {seed} after {folders} folders: {msg}",
              flush=True)
        if log:
            print(log[-3000:], file=sys.stderr)
        print(f"crash_progress: data kept in {root}", flush=True)
        return 1

    def delay():
        # Spread evenly on a log scale: as many kills inside the save as after it.
        return math.exp(rng.uniform(math.log(2e-5), math.log(a.max_delay)))

    for i in range(a.kills):
        left = []
        checked = False  # the last kill's folder is started once more before it is left
        while not left:  # the check of the last kill, on a fresh folder once all are solved
            if data_dir is None or (checked and known == set(WINS)):
                folders += 1
                data_dir = os.path.join(root, f"d{folders}")
                known = set()
                generated = GeneratedProgress()
            r = rng.random()
            on_ad = r < a.on_ad
            on_generated = a.on_ad <= r < a.on_ad + a.generated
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
            lost = generated.lost(state["settings"])
            if lost:
                return fail(f"round {i}: generated progress lost: {'; '.join(lost)}",
                            run.finish())
            levels_checked += len(known)
            generated_checked += len(generated.values) + len(generated.seeds)
            # A save that finished just before the kill but went unreported counts from now.
            if pending is not None:
                outcomes["kept unreported" if pending in have else "not saved yet"] += 1
                pending = None
            if pending_generated is not None:
                key, before = pending_generated
                kept = state["settings"].get(key, 0) > before
                outcomes["generated won " + ("kept unreported" if kept else "not saved yet")] += 1
                pending_generated = None
            known |= have
            generated.note(state["settings"])
            checked = True
            left = sorted(set(WINS) - known)
            if not left:
                run.finish()
        if on_generated:
            try:
                s, key = open_generated(run, rng)
            except (RuntimeError, TypeError) as e:
                return fail(f"round {i}: no generated puzzle opened ({e})", run.finish())
            if s["screen"] != "game" or s["puzzle"] not in ("more", "daily"):
                return fail(f"round {i}: {key} opened {s['screen']} {s['puzzle']}", run.finish())
            generated.note(s["settings"])
            before = s["settings"].get(key, 0)
            taps = winning_taps(s)
            # A daily already solved today raises nothing when won again.
            win = taps is not None and rng.random() < 0.6 and not (
                key == "daily.last" and before >= today)
            outcomes["of them daily"] += key == "daily.last"
            if win:
                for t in taps[:-1]:
                    run.cmd(t)
                run.send(taps[-1], "state")
            else:
                moves = (taps or [])[:-1]
                k = rng.randint(0, len(moves))
                for t in moves[:k]:
                    run.cmd(t)
                run.send(*moves[k:k + 3], "state")
            answers = run.kill_after(delay())
            run.log()
            for ans in answers:
                if "settings" in ans:
                    generated.note(ans["settings"])
            if not win:
                outcomes["generated during play"] += 1
            elif generated.values.get(key, 0) > before:
                outcomes["generated won reported"] += 1
            else:
                pending_generated = (key, before)
            continue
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
            run.log()
            known.add(level)
            outcomes["on the interstitial"] += 1
        else:
            run.send(taps[-1], "state")
            answers = run.kill_after(delay())
            log = run.log()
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
    settings = run.cmd("state")["settings"]
    have = solved(settings)
    run.cmd("quit")
    log = run.finish()
    if not known <= have:
        return fail(f"levels {sorted(known - have)} were lost", log)
    lost = generated.lost(settings)
    if lost:
        return fail(f"generated progress lost: {'; '.join(lost)}", log)
    if run.proc.returncode != 0:
        return fail(f"the last run ended with status {run.proc.returncode}", log)
    problem = check_store(data_dir)
    if problem:
        return fail(problem, log)
    for d in range(1, folders + 1):
        if any(".broken-" in f for f in os.listdir(os.path.join(root, f"d{d}"))):
            return fail(f"folder d{d} had a store set aside")
    print(f"crash_progress: {a.kills} kills over {folders} folders, seed {seed}: every store "
          f"opened, no reported save lost, {levels_checked} solved levels and "
          f"{generated_checked} generated keys checked; kills by when "
          f"they came: {', '.join(f'{k} {v}' for k, v in outcomes.items())} "
          f"({time.monotonic() - started:.0f} s)", flush=True)
    shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

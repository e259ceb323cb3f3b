"""Drives the real game binary through its automation interface (--headless --control)."""
import json
import os
import shutil
import subprocess
import tempfile


class Game:
    """With ads=False (the default, for tests of the puzzles) no ad request fills and a first
    run's consent prompt is answered No at once (one frame), so a test starts on the home screen
    and a win goes straight to its result panel. Tests of the ads pass ads=True."""

    def __init__(self, binary, seed=1, data_dir=None, extra=(), ads=False):
        if not ads:
            extra = ("--ads-fill", "never", *extra)
        self.own_dir = data_dir is None
        self.data_dir = data_dir or tempfile.mkdtemp(prefix="fifty-e2e-")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        self.proc = subprocess.Popen(
            [binary, "--headless", "--control", "--seed", str(seed), "--data-dir", self.data_dir,
             *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            env=env)
        if not ads:
            s = self.state()
            if self.node("Canvas/Game/GDPR/noBt", s) is not None:
                self.tap_node("Canvas/Game/GDPR/noBt", s)

    def cmd(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise RuntimeError("the game ended on: " + line + "\n" + self.proc.stderr.read())
        return json.loads(answer)

    def ok(self, line):
        a = self.cmd(line)
        if not a.get("ok"):
            raise AssertionError(f"{line!r} answered {a}")
        return a

    def state(self):
        return self.ok("state")

    def node(self, path, state=None):
        for n in (state or self.state())["nodes"]:
            if n["path"] == path:
                return n
        return None

    def nodes_under(self, prefix, state=None):
        return [n for n in (state or self.state())["nodes"] if n["path"].startswith(prefix)]

    def tap_node(self, path, state=None):
        n = self.node(path, state)
        if n is None:
            raise AssertionError("no visible node " + path)
        x, y, w, h = n["rect"]
        return self.ok(f"tap {x + w / 2:.1f} {y + h / 2:.1f}")

    def answer_consent(self, button="noBt"):
        """Answers the consent prompt of a first run with one of its buttons (yesBt, noBt,
        notEuropeBt); False when no prompt is up."""
        self.ok("wait 0.3")  # its opening tween
        s = self.state()
        if self.node("Canvas/Game/GDPR", s) is None:
            return False
        self.tap_node("Canvas/Game/GDPR/" + button, s)
        self.ok("wait 0.3")
        return True

    def close(self):
        if self.proc.poll() is None:
            try:
                self.cmd("quit")
            except (RuntimeError, BrokenPipeError):
                pass
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        if self.own_dir:
            shutil.rmtree(self.data_dir, ignore_errors=True)
        return self.proc.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

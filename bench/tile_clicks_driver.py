#!/usr/bin/env python3
"""One run of forty tile clicks at four a second in a real window, for bench/tile_clicks_window.sh.

  tile_clicks_driver.py game BINARY       Fifty's hardest generated tile board, clicked through
                                          its automation interface
  tile_clicks_driver.py peer COMMAND...   another tile game, clicked by xdotool on free tiles
  tile_clicks_driver.py bricks BINARY RENDERER
                                          a volley of fifteen balls on level 47, frame by frame

Prints one line. Clicks: the program's CPU and the X server's CPU (XVFB_PID), each in ms per
second of clicking, read from its threads' schedstat over the clicks only. Bricks: the game's main
thread's CPU per frame at p50, p99 and the longest, and the X server's mean per frame, in ms,
from /proc/PID/schedstat, then the frames the volley took.

Fifty's clicks come in rounds of five: a matched pair, a wrong pair, a pick. The board is read
between rounds, outside the counted time. The peer's clicks go to tiles free in its opening
layout, in a fixed order: picks and wrong pairs, and a pair only where the deal happens to
match two of them.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from solvers import tiles  # noqa: E402

ROUNDS = 8  # of five clicks: forty
CLICK_SECONDS = 0.25
TICK = os.sysconf("SC_CLK_TCK")
MORE = "Canvas/Game/moreScene/list/mahjongsControl/"
# Free tiles of the peer's opening layout (its default layout in its 910x656 window): row ends, the
# cap and the two side tiles.
PEER_TILES = [(165, 117), (790, 350), (695, 117), (117, 350), (265, 185), (600, 185),
              (215, 250), (648, 250), (455, 338), (165, 580), (695, 580)]


def cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / TICK  # utime + stime


def threads_ms(pid):
    """Each live thread's CPU in ms, from schedstat (nanoseconds, where stat counts whole ticks)."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                out[tid] = int(f.read().split()[0]) / 1e6
        except OSError:
            pass  # gone meanwhile
    return out


class Clock:
    """CPU of the program and of the X server, counted only between start() and stop().

    Summed over their threads' schedstat, to the microsecond: at ten milliseconds a tick, the
    stat figure of a few milliseconds a second moves in steps of a whole ms/s. Only when a thread
    that was there at start() has gone by stop() (its time no longer listed) does that span fall
    back on stat's ticks, which keep the time of the threads that ended."""

    def __init__(self, pid):
        self.pids = [pid, int(os.environ["XVFB_PID"])]
        self.used = [0.0, 0.0]
        self.seconds = 0.0

    def start(self):
        self.t0 = time.monotonic()
        self.at = [(threads_ms(p), cpu_ms(p)) for p in self.pids]

    def stop(self):
        self.seconds += time.monotonic() - self.t0
        for i, p in enumerate(self.pids):
            threads, ticks = threads_ms(p), cpu_ms(p)
            threads0, ticks0 = self.at[i]
            if set(threads0) <= set(threads):
                self.used[i] += sum(t - threads0.get(tid, 0.0) for tid, t in threads.items())
            else:
                self.used[i] += ticks - ticks0

    def report(self):
        print(" ".join(f"{u / self.seconds:.2f}" for u in self.used))


def paced(clicks, click):
    """Calls click(point) for each point, one every CLICK_SECONDS of real time."""
    t = time.monotonic()
    for p in clicks:
        click(p)
        t += CLICK_SECONDS
        time.sleep(max(0.0, t - time.monotonic()))


def thread_cpu_ms(pid):
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e6


class Fifty:
    def __init__(self, binary, renderer="software"):
        self.data = tempfile.mkdtemp(prefix="fifty-clicks-")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        self.proc = subprocess.Popen(
            [binary, "--control", "--renderer", renderer, "--window", "540x960", "--seed", "7",
             "--data-dir", self.data, "--ads-fill", "never"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            env=env)

    def cmd(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        if not answer.get("ok"):
            raise RuntimeError(f"{line!r} answered {answer}")
        return answer

    def tap_node(self, path):
        for n in self.cmd("state")["nodes"]:
            if n["path"] == path:
                x, y, w, h = n["rect"]
                return self.cmd(f"tap {x + w / 2:.1f} {y + h / 2:.1f}")
        raise RuntimeError("no visible node " + path)

    def open_board(self):
        self.cmd("wait 0.5")
        self.tap_node("Canvas/Game/GDPR/noBt")
        self.cmd("wait 1")
        self.tap_node("Canvas/Game/homeScene/moreBt")
        self.cmd("wait 1")
        grades = [n["path"] for n in self.cmd("state")["nodes"]
                  if n["path"].startswith(MORE) and n["button"] is not None
                  and n["path"].count("/") == MORE.count("/")]
        self.tap_node(grades[-1])  # the hardest: three layers, the most tiles
        self.cmd("wait 20")  # the opening, a tile every tenth of a second

    def round(self):
        """A matched pair, a wrong pair and a pick among the free tiles now."""
        state = self.cmd("state")
        free = [(pic, r) for pic, is_free, r in tiles.board(state).values() if is_free]
        pair = tiles.free_pair(state)
        if pair is None or len(free) < 5:
            raise RuntimeError("the board has no free pair left")
        others = [(pic, r) for pic, r in free if r not in pair]
        wrong = next(((a, b) for a in others for b in others if a[0] != b[0]), None)
        if wrong is None:
            raise RuntimeError("no two free tiles differ")
        pick = next(r for pic, r in others if pic != wrong[1][0] and r != wrong[0][1])
        return [pair[0], pair[1], wrong[0][1], wrong[1][1], pick]

    def run(self):
        self.open_board()
        clock = Clock(self.proc.pid)
        wait = f"wait {CLICK_SECONDS - 1 / 60:.4f}"  # the tap itself is one frame

        def click(rect):
            x, y, w, h = rect
            self.cmd(f"tap {x + w / 2:.1f} {y + h / 2:.1f}")
            self.cmd(wait)

        for _ in range(ROUNDS):
            plan = self.round()
            clock.start()
            paced(plan, click)
            clock.stop()
        clock.report()

    def volley(self, most=900):
        """Frame by frame through a volley of level 47's fifteen balls, until they are back."""
        self.cmd("wait 0.5")
        self.tap_node("Canvas/Game/GDPR/noBt")
        self.cmd("wait 1")
        self.cmd("level 47")
        self.cmd("wait 1")
        balls = [n for n in self.cmd("state")["nodes"] if is_ball(n)]
        if not balls:
            raise RuntimeError("level 47 shows no ball")
        x, y, w, h = balls[0]["rect"]
        bx, by = x + w / 2, y + h / 2
        self.cmd(f"drag {bx:.1f} {by - 120:.1f} {bx + 60:.1f} {by - 300:.1f} 6")
        xvfb = int(os.environ["XVFB_PID"])
        times, server = [], 0.0
        for frame in range(1, most + 1):
            t0, s0 = thread_cpu_ms(self.proc.pid), thread_cpu_ms(xvfb)
            self.cmd("frames 1")
            times.append(thread_cpu_ms(self.proc.pid) - t0)
            server += thread_cpu_ms(xvfb) - s0
            if frame % 30 == 0 and sum(map(is_ball, self.cmd("state")["nodes"])) <= 1:
                break
        frames = len(times)
        times.sort()
        at = lambda q: times[min(len(times) - 1, int(q * len(times) + 0.999) - 1)]  # noqa: E731
        print(f"{at(0.5):.3f} {at(0.99):.3f} {times[-1]:.3f} {server / frames:.3f} {frames}")

    def close(self):
        try:
            self.cmd("quit")
            self.proc.wait(timeout=10)
        except (RuntimeError, BrokenPipeError, ValueError, subprocess.TimeoutExpired):
            self.proc.kill()
        shutil.rmtree(self.data, ignore_errors=True)


def is_ball(n):
    return n["path"].startswith(
        "Canvas/Game/gameScene/types/breakBricksControl/playArea/stage/ballT/")


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.split()


def run_peer(command):
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = None
        for _ in range(200):
            # The largest window the program mapped is its main one.
            sizes = []
            for w in xdotool("search", "--onlyvisible", "--pid", str(proc.pid), "--name", "."):
                geometry = subprocess.run(["xdotool", "getwindowgeometry", w],
                                          capture_output=True, text=True).stdout
                size = geometry.split("Geometry:")[-1].strip().split("x")
                if len(size) == 2:
                    sizes.append((int(size[0]) * int(size[1]), w))
            if sizes and max(sizes)[0] > 10000:
                window = max(sizes)[1]
                break
            time.sleep(0.05)
        if window is None:
            raise RuntimeError("the peer mapped no window")
        time.sleep(3)  # its start and first frames are over
        clock = Clock(proc.pid)
        points = [PEER_TILES[i % len(PEER_TILES)] for i in range(ROUNDS * 5)]
        clock.start()
        paced(points, lambda p: subprocess.run(
            ["xdotool", "mousemove", "--window", window, str(p[0]), str(p[1]), "click", "1"]))
        clock.stop()
        clock.report()
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("game", "peer", "bricks"):
        sys.exit(__doc__)
    if sys.argv[1] == "bricks":
        game = Fifty(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "software")
        try:
            game.volley()
        finally:
            game.close()
    elif sys.argv[1] == "game":
        game = Fifty(sys.argv[2])
        try:
            game.run()
        finally:
            game.close()
    else:
        run_peer(sys.argv[2:])


if __name__ == "__main__":
    main()

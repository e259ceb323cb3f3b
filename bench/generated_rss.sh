#!/usr/bin/env bash
# Peak resident memory of one run that opens every level in turn, as bench/all_levels_rss.sh
# does, then from the home screen's "More puzzles" one puzzle of every kind and grade listed
# there, and the daily puzzle. Each puzzle is opened by tapping its button and left with the back
# button once it is drawn. Prints the peak after the levels and at the end (median of RUNS),
# headless and, when Xvfb is installed, in a real window (540x960, the game's own size).
# BASELINE=OTHER_BINARY measures another build the same way, after it.
# Usage: bench/generated_rss.sh [BUILD_DIR] [RUNS]     (defaults: build 3)
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-3}
GAME="$BUILD/app/fifty"
[[ -x $GAME ]] || { echo "generated_rss: $GAME is missing" >&2; exit 2; }

# shellcheck source=bench/xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
need_tools generated_rss python3

# Drives one run through the automation interface; prints "LEVELS_MB END_MB PUZZLES".
cat >"$work/drive.py" <<'EOF'
import json, os, subprocess, sys

game, data = sys.argv[1], sys.argv[2]
extra = sys.argv[3:]
HOME = "Canvas/Game/homeScene/"
MORE = "Canvas/Game/moreScene/list/"
run = subprocess.Popen(["/usr/bin/time", "-v", game, "--control", "--data-dir", data] + extra,
                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       text=True)


def send(command):
    run.stdin.write(command + "\n")
    run.stdin.flush()
    answer = json.loads(run.stdout.readline())
    if not answer.get("ok"):
        sys.exit("generated_rss: %r answered %r" % (command, answer.get("error")))
    return answer


def peak_mb():
    # The game is the child of time.
    with open("/proc/%d/task/%d/children" % (run.pid, run.pid)) as f:
        child = int(f.read().split()[0])
    with open("/proc/%d/status" % child) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0


def node(state, path):
    for n in state["nodes"]:
        if n["path"] == path:
            return n
    return None


def tap(state, path):
    n = node(state, path)
    if n is None:
        sys.exit("generated_rss: no %s on the %s screen" % (path, state["screen"]))
    x, y, w, h = n["rect"]
    send("tap %d %d" % (x + w / 2, y + h / 2))


def until(test, what):
    for _ in range(40):
        state = send("state")
        if test(state):
            return state
        send("wait 0.5")
    sys.exit("generated_rss: never reached %s (on the %s screen)" % (what, state["screen"]))


def back_to(screen):
    # The back button closes what is open first (an ad, a pop-up), then goes back a screen.
    for _ in range(8):
        state = send("state")
        if state["screen"] == screen:
            return state
        consent = node(state, "Canvas/Game/GDPR/noBt")
        if consent:
            tap(state, consent["path"])
        else:
            send("key escape")
        send("wait 1")
    sys.exit("generated_rss: cannot get back to the %s screen" % screen)


for n in range(1, 51):
    send("level %d" % n)
    send("wait 1")
    send("frames 2")
levels = peak_mb()

state = back_to("home")
tap(state, HOME + "moreBt")
state = until(lambda s: s["screen"] == "more", "the generated puzzles' screen")
send("wait 1")
state = send("state")
grades = [n["path"] for n in state["nodes"]
          if n["path"].startswith(MORE) and len(n["path"][len(MORE):].split("/")) == 2
          and n["button"] is not None]
for path in grades:
    state = back_to("more")
    tap(state, path)
    until(lambda s: s["screen"] == "game" and s["puzzle"] == "more", "the puzzle of " + path)
    send("wait 1")
    send("frames 2")

state = back_to("home")
tap(state, HOME + "dailyBt")
until(lambda s: s["screen"] == "game" and s["puzzle"] == "daily", "the daily puzzle")
send("wait 1")
send("frames 2")
send("quit")
_, err = run.communicate()
end = 0
for line in err.splitlines():
    if "Maximum resident set size" in line:
        end = int(line.split(":")[1]) / 1024
print("%.1f %.1f %d" % (levels, end, len(grades) + 1))
EOF

# binary, then extra flags. Prints the medians: after the levels, at the end, puzzles opened.
peak() {
  local game=$1
  shift
  for ((i = 0; i < RUNS; i++)); do
    rm -rf "$work/data"
    SDL_AUDIODRIVER=dummy python3 "$work/drive.py" "$game" "$work/data" "$@"
  done >"$work/runs"
  printf '%s %s %s\n' "$(cut -d' ' -f1 "$work/runs" | median)" \
    "$(cut -d' ' -f2 "$work/runs" | median)" "$(cut -d' ' -f3 "$work/runs" | sort -u | head -1)"
}

XVFB_DISPLAY=""
command -v Xvfb >/dev/null && { start_xvfb || echo "generated_rss: Xvfb did not start" >&2; }

# binary, where, then extra flags: one line of the table.
row() {
  local game=$1 where=$2 levels end count
  shift 2
  read -r levels end count < <(peak "$game" "$@")
  printf '%-40s %-9s %7s MB %7s MB %8s\n' "$game" "$where" "$levels" "$end" "$count"
}

games=("$GAME")
[[ -n ${BASELINE:-} ]] && games+=("$BASELINE")
printf '%-40s %-9s %10s %10s %8s\n' binary where "50 levels" "+ puzzles" puzzles
for g in "${games[@]}"; do
  row "$g" headless --headless
  if [[ -n $XVFB_DISPLAY ]]; then DISPLAY=$XVFB_DISPLAY SDL_VIDEODRIVER=x11 row "$g" window; fi
done

#!/usr/bin/env bash
# What a still screen costs a real window: Fifty's home screen under Xvfb, left alone for
# SECONDS seconds after it settled. Counts, over that span, the voluntary context switches of
# every thread of the process (each one a wake-up from sleep) and the CPU time used, from /proc.
# Runs the game with SDL's own choice of audio driver (as a player's machine starts it) and with
# the dummy driver, and sgt-puzzles' Net beside it when installed.
# Usage: bench/idle_wakeups.sh [BUILD_DIR] [SECONDS]     (defaults: build 20)
# Needs: xvfb.
set -euo pipefail

BUILD=${1:-build}
SPAN=${2:-20}
GAME="$BUILD/app/fifty"
PEER=${PEER:-/usr/games/sgt-net}
SETTLE=${SETTLE:-3} # seconds after the first frame before counting: the home screen's intro ends

# shellcheck source=bench/xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
need_tools idle_wakeups Xvfb "$GAME"

start_xvfb || { echo "idle_wakeups: Xvfb did not start" >&2; exit 1; }
export DISPLAY=$XVFB_DISPLAY
export SDL_VIDEODRIVER=x11

# Voluntary context switches of all threads, and user+system CPU ticks, of process $1.
switches() {
  local n=0 t v
  for t in /proc/"$1"/task/*/status; do
    v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t" 2>/dev/null) || continue
    n=$((n + ${v:-0}))
  done
  echo "$n"
}
ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }
threads() { ls /proc/"$1"/task | wc -l; }

# label, then the command. Prints: label wakeups cpu-ms threads
measure() {
  local label=$1 pid s0 c0 s1 c1 hz
  shift
  "$@" >/dev/null 2>"$work/err" &
  pid=$!
  pids+=("$pid")
  sleep "$SETTLE"
  kill -0 "$pid" 2>/dev/null || { echo "idle_wakeups: $label ended early" >&2; return 1; }
  s0=$(switches "$pid")
  c0=$(ticks "$pid")
  sleep "$SPAN"
  s1=$(switches "$pid")
  c1=$(ticks "$pid")
  hz=$(getconf CLK_TCK)
  printf '%-40s %8d %10.0f %8d\n' "$label" $((s1 - s0)) "$(((c1 - c0) * 1000 / hz))" \
    "$(threads "$pid")"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

echo "display $DISPLAY, ${SPAN} s still after ${SETTLE} s, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-40s %8s %10s %8s\n' program wakeups "CPU ms" threads
measure "fifty, audio default" env -u SDL_AUDIODRIVER "$GAME" --data-dir "$work/data"
measure "fifty, audio dummy" env SDL_AUDIODRIVER=dummy "$GAME" --data-dir "$work/data"
[[ -n ${BASELINE:-} ]] && measure "baseline fifty, audio default" env -u SDL_AUDIODRIVER \
  "$BASELINE" --data-dir "$work/data"
if command -v "$PEER" >/dev/null; then measure "$(basename "$PEER")" "$PEER"; fi

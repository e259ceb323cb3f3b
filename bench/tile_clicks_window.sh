#!/usr/bin/env bash
# Real-window figures under Xvfb, medians of RUNS interleaved runs (bench/tile_clicks_driver.py
# does one run of each):
#   clicks   forty tile clicks at four a second on Fifty's hardest generated tile board (rounds
#            of a matched pair, a wrong pair and a pick) and on the peer's opening board: the
#            program's CPU and the X server's, in ms per second of clicking
#   volley   level 47's fifteen balls played through the automation interface with each
#            renderer: the game's CPU per frame at p50 and p99, the X server's mean per frame
# Usage: bench/tile_clicks_window.sh [BUILD_DIR] [RUNS] -- PEER_COMMAND [ARGS...]
#   BASELINE=OTHER_BINARY adds that build, interleaved, for a before-and-after.
# Needs: xvfb, xdotool, python3; the peer's command (another tile game with a 910x656 window).
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-5}
shift $(($# < 2 ? $# : 2))
[[ ${1:-} == -- ]] && shift
(($# > 0)) || { echo "usage: $0 [BUILD_DIR] [RUNS] -- PEER_COMMAND [ARGS...]" >&2; exit 2; }
PEER=("$@")
GAME="$BUILD/app/fifty"
DRIVER="$(dirname "$0")/tile_clicks_driver.py"

# shellcheck source=bench/xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
need_tools tile_clicks_window Xvfb xdotool python3 "$GAME" "${PEER[0]}"
start_xvfb || { echo "tile_clicks_window: Xvfb did not start" >&2; exit 1; }
export DISPLAY=$XVFB_DISPLAY XVFB_PID=${pids[-1]} SDL_VIDEODRIVER=x11

games=("$GAME")
[[ -n ${BASELINE:-} ]] && games+=("$BASELINE")
name() { [[ $1 == "$GAME" ]] && echo "fifty" || echo "baseline fifty"; }
for ((i = 1; i <= RUNS; i++)); do
  for g in "${games[@]}"; do
    python3 "$DRIVER" game "$g" >>"$work/clicks.$(name "$g" | tr ' ' _)"
    python3 "$DRIVER" bricks "$g" software >>"$work/volley.$(name "$g" | tr ' ' _).software"
  done
  python3 "$DRIVER" bricks "$GAME" opengl >>"$work/volley.fifty.opengl"
  python3 "$DRIVER" peer "${PEER[@]}" >>"$work/clicks.peer"
  echo "run $i/$RUNS done" >&2
done

col() { awk -v c="$2" '{ print $c }' "$1" | median; }
echo "display $DISPLAY, $RUNS runs each, $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-42s %16s %16s\n' "40 clicks at 4/s" "program ms/s" "Xvfb ms/s"
for g in "${games[@]}"; do
  f="$work/clicks.$(name "$g" | tr ' ' _)"
  printf '%-42s %16s %16s\n' "$(name "$g")" "$(col "$f" 1)" "$(col "$f" 2)"
done
printf '%-42s %16s %16s\n' "$(basename "${PEER[0]}")" "$(col "$work/clicks.peer" 1)" \
  "$(col "$work/clicks.peer" 2)"
printf '%-42s %10s %10s %10s %12s\n' "volley of 15 balls, level 47" "p50 ms" "p99 ms" "max ms" \
  "Xvfb ms/frame"
for f in "$work"/volley.*; do
  printf '%-42s %10s %10s %10s %12s\n' "${f##*/volley.}" "$(col "$f" 1)" "$(col "$f" 2)" \
    "$(col "$f" 3)" "$(col "$f" 4)"
done

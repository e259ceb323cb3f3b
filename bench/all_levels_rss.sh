#!/usr/bin/env bash
# Peak resident memory of one run that opens every level in turn (`level 1` ... `level 50`,
# each followed by a second of game time and two frames, so that it is drawn), from
# /usr/bin/time -v. Headless at the canvas's size, and in a real 540x960 window under Xvfb when
# Xvfb is installed. BASELINE=OTHER_BINARY measures another build the same way, after it.
# Usage: bench/all_levels_rss.sh [BUILD_DIR] [RUNS]     (defaults: build 3; prints medians)
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-3}
GAME="$BUILD/app/fifty"
[[ -x $GAME ]] || { echo "all_levels_rss: $GAME is missing" >&2; exit 2; }

# shellcheck source=bench/xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"

{
  for ((n = 1; n <= 50; n++)); do printf 'level %d\nwait 1\nframes 2\n' "$n"; done
  echo quit
} >"$work/commands"

# binary, then extra flags. Prints the median peak RSS in MB.
peak() {
  local game=$1
  shift
  for ((i = 0; i < RUNS; i++)); do
    rm -rf "$work/data"
    SDL_AUDIODRIVER=dummy /usr/bin/time -v "$game" "$@" --script "$work/commands" \
      --data-dir "$work/data" 2>&1 >/dev/null |
      awk -F: '/Maximum resident set size/ { printf "%.1f\n", $2 / 1024 }'
  done | median
}

XVFB_DISPLAY=""
command -v Xvfb >/dev/null && { start_xvfb || echo "all_levels_rss: Xvfb did not start" >&2; }

games=("$GAME")
[[ -n ${BASELINE:-} ]] && games+=("$BASELINE")
printf '%-50s %10s %10s\n' binary headless window
for g in "${games[@]}"; do
  window=-
  if [[ -n $XVFB_DISPLAY ]]; then
    window=$(DISPLAY=$XVFB_DISPLAY SDL_VIDEODRIVER=x11 peak "$g")
  fi
  printf '%-50s %7s MB %7s MB\n' "$g" "$(peak "$g" --headless)" "$window"
done

#!/usr/bin/env bash
# The tile board's busiest frames in a real window under Xvfb: layout 120 (128 tiles on three
# layers) opening tile by tile, then cleared pair by pair (BM_BusiestFrameTilesLayout120 of
# fifty_bench run in a WxH window), medians of RUNS interleaved runs of the game's CPU per frame
# at p50, p99 and the longest, and the X server's CPU per frame; the software renderer and the
# OpenGL one (llvmpipe under Xvfb). That benchmark taps a pair every 6 frames, so its last pair
# and the next board's opening (the interstitial between two levels, opening and closed once up,
# the screen fading in) fall within its frames; the row "player pace" is the same board with a pair every 30 frames
# (BM_PlayerPaceTilesLayout120), the tile frames alone.
# Usage: bench/tiles_window.sh [BUILD_DIR] [RUNS] [WxH]
#   BASELINE=OTHER_BUILD_DIR adds that build's software figures, interleaved, for a
#   before-and-after (its fifty_bench must know FIFTY_BENCH_WINDOW).
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-5}
SIZE=${3:-540x960}

# shellcheck source=bench/xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
need_tools tiles_window Xvfb "$BUILD/bench/fifty_bench"
start_xvfb || { echo "tiles_window: Xvfb did not start" >&2; exit 1; }
export DISPLAY=$XVFB_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
xvfb=${pids[-1]}
tick=$(getconf CLK_TCK)

server_ms() { awk -v t="$tick" '{ sub(/.*\) /, ""); split($0, f, " "); print (f[12] + f[13]) * 1000 / t }' "/proc/$xvfb/stat"; }

# One run: "p50 p99 max xvfb_ms_per_frame" in ms.
one() {
  local bench=$1 renderer=$2 name=${3:-BM_BusiestFrameTilesLayout120} before after out
  before=$(server_ms)
  out=$(FIFTY_BENCH_WINDOW=$SIZE FIFTY_BENCH_RENDERER=$renderer "$bench" \
    --benchmark_filter="^$name" 2>/dev/null | grep "^$name")
  after=$(server_ms)
  awk -v b="$before" -v a="$after" '{
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      k = v["frames"]; m = 1
      if (k ~ /k$/) { sub(/k$/, "", k); m = 1000 }
      printf "%.3f %.3f %.3f %.3f\n", num(v["p50_us"]) / 1000, num(v["p99_us"]) / 1000,
        num(v["max_us"]) / 1000, (a - b) / (k * m) }
    function num(s) { if (s ~ /k$/) { sub(/k$/, "", s); return s * 1000 } return s + 0 }' <<<"$out"
}

for ((i = 1; i <= RUNS; i++)); do
  one "$BUILD/bench/fifty_bench" software >>"$work/fifty.software"
  [[ -n ${BASELINE:-} ]] && one "$BASELINE/bench/fifty_bench" software >>"$work/baseline.software"
  one "$BUILD/bench/fifty_bench" opengl >>"$work/fifty.opengl"
  one "$BUILD/bench/fifty_bench" software BM_PlayerPaceTilesLayout120 >>"$work/fifty.software.player_pace"
  echo "run $i/$RUNS done" >&2
done

col() { awk -v c="$2" '{ print $c }' "$1" | median; }
echo "$SIZE window on display $DISPLAY, $RUNS runs each, $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-40s %8s %8s %8s %14s\n' "tiles layout 120, opening and clearing" "p50 ms" "p99 ms" \
  "max ms" "Xvfb ms/frame"
for f in "$work"/*.software "$work"/*.opengl "$work"/*.player_pace; do
  [[ -e $f ]] || continue
  n=${f##*/}
  n=${n/.player_pace/, player pace}
  printf '%-40s %8s %8s %8s %14s\n' "${n/./ }" "$(col "$f" 1)" "$(col "$f" 2)" "$(col "$f" 3)" \
    "$(col "$f" 4)"
done

#!/usr/bin/env bash
# Reruns every figure of the table in docs/performance.md ("The figures beside their
# references") and prints each beside its reference from the same run: a peer game, the floor
# program, the previous build. Ratios first; compare them, not the absolute times, across
# machines.
# Usage: bench/report.sh [BUILD_DIR] [RUNS]     (defaults: build 11)
#   BASELINE_BUILD=OTHER_BUILD_DIR measures a previous build (its app/fifty and
#   bench/fifty_bench) in the same run; it must be an in-tree build (it finds its assets there).
#   TILE_PEER="COMMAND [ARGS]" adds forty tile clicks in a window beside that peer tile game
#   (bench/tile_clicks_window.sh).
# Needs: what measure_window.sh, all_levels_rss.sh, tiles_window.sh and idle_wakeups.sh need; a
# build with FIFTY_BENCH=ON.
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-11}
here=$(dirname "$0")
base=${BASELINE_BUILD:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs, $RUNS runs"

# Exec to the first frame in a window, beside Net's first map and the floor program.
BASELINE=${base:+$base/app/fifty} bash "$here/measure_window.sh" "$BUILD" "$RUNS" >"$out/window"
cell() { # row-prefix column: the number in that column of the first matching row
  awk -v p="$1" -v c="$2" 'index($0, p) == 1 {
    n = split(substr($0, 51), f, / +/); k = 0
    for (i = 1; i <= n; i++) if (f[i] ~ /^[0-9.]+$/) { if (++k == c) { print f[i]; exit } } }' \
    "$out/window"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "-" }'; }
frame=$(cell "fifty --renderer software, audio default" 2)
net=$(cell "sgt-net" 1)
floor=$(cell "floor" 2)
before=$(cell "baseline fifty --renderer software, audio default" 2)

# Peak RSS after all fifty levels, and the busiest frames headless.
BASELINE=${base:+$base/app/fifty} bash "$here/all_levels_rss.sh" "$BUILD" 3 >"$out/rss"
frames() { # bench binary: p99 of the bricks volley, p99 of the tiles, CPU ms/s of tile clicks
  "$1" --benchmark_filter='BusiestFrame|TileClicks' 2>/dev/null | awk '
    function num(v) { return v ~ /k$/ ? substr(v, 1, length(v) - 1) * 1000 : v + 0 }
    /BricksVolley/ { for (i = 1; i <= NF; i++) if ($i ~ /^p99_us=/) b = num(substr($i, 8)) }
    /TilesLayout120/ { for (i = 1; i <= NF; i++) if ($i ~ /^p99_us=/) t = num(substr($i, 8)) }
    /TileClicks/ { for (i = 1; i <= NF; i++) if ($i ~ /^cpu_ms_per_s=/) c = num(substr($i, 14)) }
    END { printf "%.0f %.0f %.1f\n", b, t, c }'
}
read -r bricks tiles clicks < <(frames "$BUILD/bench/fifty_bench")
bricksB=- tilesB=- clicksB=-
[[ -n $base ]] && read -r bricksB tilesB clicksB < <(frames "$base/bench/fifty_bench")

row() { printf '%-46s %14s %14s %10s\n' "$@"; }
row figure this reference ratio
row "first frame in a window / Net's first map" "$frame ms" "$net ms" "$(ratio "$frame" "$net")"
row "first frame in a window / floor program" "$frame ms" "$floor ms" "$(ratio "$frame" "$floor")"
row "first frame in a window / previous build" "$frame ms" "${before:--} ms" "$(ratio "$frame" "$before")"
row "bricks volley p99 (headless) / previous" "$bricks us" "$bricksB us" "$(ratio "$bricks" "$bricksB")"
row "tiles layout 120 p99 (headless) / previous" "$tiles us" "$tilesB us" "$(ratio "$tiles" "$tilesB")"
row "tile clicks, CPU per s (headless) / previous" "$clicks ms" "$clicksB ms" "$(ratio "$clicks" "$clicksB")"
echo
echo "All levels, peak RSS (target under 40 MB):"
cat "$out/rss"
echo
echo "Window figures:"
cat "$out/window"
echo
# The tile board in a window, both renderers (the previous build's bench may not open windows).
bash "$here/tiles_window.sh" "$BUILD" "$RUNS"
if [[ -n ${TILE_PEER:-} ]]; then
  read -ra peer <<<"$TILE_PEER"
  echo
  BASELINE=${base:+$base/app/fifty} bash "$here/tile_clicks_window.sh" "$BUILD" "$RUNS" -- "${peer[@]}"
fi
echo
bash "$here/idle_wakeups.sh" "$BUILD" 20

#!/usr/bin/env bash
# Real-window figures under Xvfb: Fifty with each renderer beside sgt-puzzles' Net, every program
# started the same way (exec under /usr/bin/time), medians of RUNS runs. The software renderer
# runs twice: with SDL's own choice of audio driver, as a player's machine starts it (here: no
# sound card), and with the dummy driver.
#   first map    exec to the first top-level window mapped (seen by one long-lived xev)
#   first frame  exec to Fifty's first present (its --frame-report line on stderr)
#   RSS          peak resident memory from /usr/bin/time: once the first frame is up (Fifty) or
#                one second after the window mapped (Net); and after the level list has filled
#   floor        bench/floor_window.cpp: the same libraries, one cleared frame, then exit
#   busiest      Fifty's longest drawn frame (events, logic, drawing, present) from the first
#                FRAMES frames after the first, while the level list fills
# Usage: bench/measure_window.sh [BUILD_DIR] [RUNS]     (defaults: build 11)
#   BASELINE=OTHER_BINARY adds that build's software start, interleaved, for a before-and-after.
# Needs: xvfb, x11-utils (xev), xdotool, time, sgt-puzzles; a build with FIFTY_BENCH=ON.
set -euo pipefail

BUILD=${1:-build}
RUNS=${2:-11}
FRAMES=${FRAMES:-120}
GAME="$BUILD/app/fifty"
PEER=${PEER:-/usr/games/sgt-net}
FLOOR="$BUILD/bench/fifty_floor"

# shellcheck source=bench/xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
need_tools measure_window Xvfb xev xdotool stdbuf /usr/bin/time "$PEER" "$GAME" "$FLOOR"

start_xvfb || { echo "measure_window: Xvfb did not start" >&2; exit 1; }
export DISPLAY=$XVFB_DISPLAY
export SDL_VIDEODRIVER=x11
unset SDL_AUDIODRIVER

# One connection for the whole run, so that watching adds no X client during a start. Each
# mapped window becomes one line: the moment it arrived.
: >"$work/maps"
(stdbuf -oL xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
  [[ $line == MapNotify* ]] && echo "$EPOCHREALTIME"
done >>"$work/maps") &
pids+=($!)
sleep 0.5

ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) * 1000 }'; }
wait_for() { # seconds command...: true once the command succeeds
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.002
  done
}
gone() { ! kill -0 "$1" 2>/dev/null; }
maps_after() { (($(wc -l <"$work/maps") > $1)); }
first_map_after() { sed -n "$(($1 + 1))p" "$work/maps"; }
# A client that connects within about 50 ms of another one's exit waits for the X server;
# every start below comes after a pause.
settle() { sleep 0.5; }
# /usr/bin/time's child is the program measured.
stop_child() { pkill -TERM -P "$1" 2>/dev/null || true; }

# One Fifty run: renderer, frames to draw, audio driver (dummy, or default: SDL's choice).
# Prints: first-map-ms first-frame-ms rss-MB busiest-ms
run_game() {
  local renderer=$1 frames=$2 audio=${3:-dummy} game=${4:-$GAME} before t0 pid err="$work/err" wid
  local -a env=(env -u SDL_AUDIODRIVER)
  [[ $audio == dummy ]] && env=(env SDL_AUDIODRIVER=dummy)
  before=$(wc -l <"$work/maps")
  settle
  t0=$EPOCHREALTIME
  "${env[@]}" /usr/bin/time -f %M -o "$work/rss" "$game" --renderer "$renderer" \
    --data-dir "$work/data" --window 540x960 --frame-report "$frames" 2>"$err" &
  pid=$!
  if ! wait_for 20 grep -q 'first frame drawn' "$err"; then
    stop_child "$pid"
    echo "measure_window: fifty --renderer $renderer drew nothing" >&2
    return 1
  fi
  if ((frames > 1)); then
    # Play sits at canvas (0,-120): (270,570) in the default 540x960 window.
    sleep 0.2
    wid=$(xdotool search --name '^Fifty$' | head -1)
    xdotool mousemove --window "$wid" 270 570 click 1
  fi
  wait_for 30 gone "$pid" || stop_child "$pid"
  wait "$pid" || true
  local drawn busiest
  drawn=$(sed -n 's/.*first frame drawn at \([0-9.]*\).*/\1/p' "$err")
  busiest=$(sed -n 's/.*busiest \([0-9.]*\) ms.*/\1/p' "$err")
  echo "$(ms "$t0" "$(first_map_after "$before")") $(ms "$t0" "$drawn")" \
    "$(awk 'END { printf "%.1f", $1 / 1024 }' "$work/rss") ${busiest:--}"
}

# One run of the floor program (bench/floor_window.cpp: the game's libraries, one cleared frame).
# Prints: first-map-ms first-frame-ms rss-MB
run_floor() {
  local before t0 err="$work/floor.err"
  before=$(wc -l <"$work/maps")
  settle
  t0=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/rss" "$FLOOR" 2>"$err" || true
  wait_for 5 maps_after "$before" || true
  echo "$(ms "$t0" "$(first_map_after "$before")")" \
    "$(ms "$t0" "$(sed -n 's/.*first frame drawn at \([0-9.]*\).*/\1/p' "$err")")" \
    "$(awk 'END { printf "%.1f", $1 / 1024 }' "$work/rss")"
}

# One Net run. Prints: first-map-ms rss-MB
run_peer() {
  local before t0 pid
  before=$(wc -l <"$work/maps")
  settle
  t0=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/rss" "$PEER" 2>/dev/null &
  pid=$!
  wait_for 20 maps_after "$before" || echo "measure_window: $PEER mapped no window" >&2
  sleep 1
  stop_child "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(ms "$t0" "$(first_map_after "$before")") $(awk 'END { printf "%.1f", $1 / 1024 }' "$work/rss")"
}

echo "display $DISPLAY, $RUNS runs each, $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
run_game software 1 >/dev/null # creates the settings store: later runs are ordinary launches
# Each variant: renderer and audio driver.
variants=(software:default software:dummy opengl:dummy)
[[ -n ${BASELINE:-} ]] && variants+=(software:default:baseline)
for v in "${variants[@]}"; do
  : >"$work/first.$v"
  : >"$work/list.$v"
done
: >"$work/peer"
: >"$work/floor"
for ((i = 1; i <= RUNS; i++)); do
  for v in "${variants[@]}"; do
    IFS=: read -r renderer audio which <<<"$v"
    game=$GAME
    [[ $which == baseline ]] && game=$BASELINE
    run_game "$renderer" 1 "$audio" "$game" >>"$work/first.$v"
    run_game "$renderer" "$FRAMES" "$audio" "$game" >>"$work/list.$v"
  done
  run_peer >>"$work/peer"
  run_floor >>"$work/floor"
  echo "run $i/$RUNS done" >&2
done

col() { awk -v c="$2" '{ print $c }' "$1" | median; }
row() { printf '%-50s %11s %11s %13s %13s %9s\n' "$@"; }
row program "first map" "first frame" "RSS at first" "RSS w/ list" busiest
for v in "${variants[@]}"; do
  IFS=: read -r renderer audio which <<<"$v"
  row "${which:+$which }fifty --renderer $renderer, audio $audio" "$(col "$work/first.$v" 1) ms" \
    "$(col "$work/first.$v" 2) ms" "$(col "$work/first.$v" 3) MB" \
    "$(col "$work/list.$v" 3) MB" "$(col "$work/list.$v" 4) ms"
done
row "$(basename "$PEER")" "$(col "$work/peer" 1) ms" - "$(col "$work/peer" 2) MB" - -
row "floor (bench/floor_window.cpp)" "$(col "$work/floor" 1) ms" "$(col "$work/floor" 2) ms" \
  "$(col "$work/floor" 3) MB" - -

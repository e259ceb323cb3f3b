#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it in a window; the arguments go to the
# game (./play.sh --help lists them). The build's output is kept in build/release/build.log and
# shown only when it fails.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
out=build/release
mkdir -p "$out"
if ! { cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFIFTY_TESTS=OFF -DFIFTY_BENCH=OFF &&
  cmake --build "$out"; } >"$out/build.log" 2>&1; then
  grep -Ev '^\[[0-9]+/[0-9]+\] ' "$out/build.log" || true
  echo "build: FAILED (all of it in $out/build.log)"
  exit 1
fi
exec "$out/app/fifty" "$@"

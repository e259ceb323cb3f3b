#!/usr/bin/env bash
# Builds the game and runs every test: unit tests, end-to-end tests on the real binary and a
# short benchmark pass (figures only, nothing asserted on time). Prints a line per step and,
# when something fails, what failed in full; the whole output of each step is in build/check/.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
jobs=${FIFTY_JOBS:-$(nproc)}  # the build and test jobs at once
out=build/check
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFIFTY_TESTS=ON -DFIFTY_BENCH=ON >/dev/null

if ! cmake --build "$out" -j "$jobs" >"$out/build.log" 2>&1; then
  # The compiler's messages, without ninja's progress lines.
  grep -Ev '^\[[0-9]+/[0-9]+\] ' "$out/build.log" || true
  echo "build: FAILED (all of it in $out/build.log)"
  exit 1
fi
echo "build: done ($out/build.log)"

export SDL_AUDIODRIVER=dummy
status=0
(cd "$out" && ctest --output-on-failure -j "$jobs" >ctest.log 2>&1) || status=$?
# ctest pads every test name to the longest: passes and skips (listed again at the end) are
# left out, and the dots of the failures squeezed, so each line fits a terminal.
grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*[ .](Passed|\*\*\*Skipped) |^Test project |^$' \
  "$out/ctest.log" | sed -E '/Test +#[0-9]+: /s/ *\.{2,}/ /' || true
if [ "$status" -ne 0 ]; then
  echo "tests: FAILED (all of it in $out/ctest.log)"
  exit "$status"
fi
echo "tests: all passed ($out/ctest.log)"

"$out/bench/fifty_bench" --benchmark_min_time=0.01 >"$out/bench.txt" 2>&1 \
  || { cat "$out/bench.txt"; echo "benchmarks: FAILED"; exit 1; }
echo "benchmarks: figures in $out/bench.txt"

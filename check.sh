#!/usr/bin/env bash
# Builds the game and runs every test: unit tests, end-to-end tests on the real binary and a
# short benchmark pass (figures only, nothing asserted on time).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)
cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=Release -DFIFTY_TESTS=ON -DFIFTY_BENCH=ON >/dev/null
cmake --build build/check -j "$jobs"
export SDL_AUDIODRIVER=dummy
(cd build/check && ctest --output-on-failure -j "$jobs")
build/check/bench/fifty_bench --benchmark_min_time=0.01 >build/check/bench.txt 2>&1 \
  || { cat build/check/bench.txt; exit 1; }
echo "benchmarks: figures in build/check/bench.txt"

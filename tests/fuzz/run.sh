#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 30) on a copy of its
# corpus, all at once. A crash, leak or out-of-memory fails the run and keeps the input in
# build/fuzz/findings/<target>/ (run the target on that file to see it again).
#
#   tests/fuzz/run.sh [SECONDS] [TARGET...]
#   tests/fuzz/run.sh --build-only      (builds them all, runs none)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_only=0
if [ "${1:-}" = --build-only ]; then build_only=1; shift; fi
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level_setup automation rules settings generated)
# Line tables are all a finding's stack needs: full debug information only slows the build.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
  -DFIFTY_FUZZ=ON -DFIFTY_TESTS=OFF -DFIFTY_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" >build/fuzz/build.log 2>&1 ||
  { cat build/fuzz/build.log; echo "fuzz: the build failed (build/fuzz/build.log)"; exit 1; }
[ "$build_only" -eq 0 ] || exit 0
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
pids=()
for t in "${targets[@]}"; do
  work=build/fuzz/work/$t findings=build/fuzz/findings/$t
  rm -rf "$work" "$findings" && mkdir -p "$work" "$findings"
  build/fuzz/tests/fuzz/${t}_fuzz -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "tests/fuzz/corpus/$t" \
    >"build/fuzz/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "build/fuzz/$t.log" | grep -o '[0-9]*$')
    cov=$(grep -o 'cov: [0-9]*' "build/fuzz/$t.log" | tail -1)
    echo "fuzz $t: ${seconds} s, $runs runs, $cov, no finding"
  else
    failed=1
    echo "fuzz $t: FAILED, see build/fuzz/$t.log and build/fuzz/findings/$t/"
    grep -E 'ERROR|SUMMARY' "build/fuzz/$t.log" | head -5
  fi
done
exit $failed

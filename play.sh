#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFIFTY_TESTS=OFF -DFIFTY_BENCH=OFF >/dev/null
cmake --build build/release
exec build/release/app/fifty "$@"

#!/usr/bin/env bash
# The generators give the same records in the browser as on the desktop: the records of every
# kind and grade over a table of seeds, from the desktop build and from the browser build (run
# by node), compared line by line.
#
#   tests/portable/same_records.sh [DESKTOP_BUILD] [WEB_BUILD]   (default build/check build-web)
set -euo pipefail
cd "$(dirname "$0")/../.."
desktop=${1:-build/check}
web=${2:-build-web}
cmake --build "$desktop" --target fifty_generated_records >/dev/null
cmake --build "$web" --target fifty_generated_records >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$desktop/tests/portable/fifty_generated_records" >"$out/desktop.txt"
env NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$web/tests/portable/fifty_generated_records.js" >"$out/web.txt"
lines=$(wc -l <"$out/desktop.txt")
[ "$lines" -gt 0 ] || { echo "same records: the desktop build printed no record"; exit 1; }
if ! diff "$out/desktop.txt" "$out/web.txt" >"$out/diff.txt"; then
  echo "same records: the browser build generates other records than the desktop's:"
  head -20 "$out/diff.txt"
  exit 1
fi
echo "same records: $lines generated records identical in the browser and on the desktop"

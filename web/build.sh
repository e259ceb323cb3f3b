#!/usr/bin/env bash
# Builds the browser version of Fifty into web/out/: index.html, fifty.js, fifty.wasm and
# fifty.data, the web app manifest, its icons and the service worker (sw.js), ready for any
# static web server (HTTPS outside localhost, see docs/web.md). Prints the files' sizes (raw and gzip) at the end.
#
#   bash web/build.sh
#   python3 -m http.server --bind 127.0.0.1 8000 -d web/out
#
#   bash web/build.sh --profiling-funcs   # the same, with function names kept in fifty.wasm
#                                         # (for DevTools profiles), into build-web-profiling/
#                                         # (its out/ the files to serve)
#
# FIFTY_WEB_BUILD  the CMake build folder (default build-web)
# The libraries come from web/build-deps.sh (cached in ~/.cache/fifty-web, see web/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."

PROFILING=OFF
case "${1:-}" in
    "") ;;
    --profiling-funcs) PROFILING=ON ;;
    *) echo "usage: bash web/build.sh [--profiling-funcs]" >&2; exit 2 ;;
esac
if [ "$PROFILING" = ON ]; then
    BUILD=${FIFTY_WEB_BUILD:-build-web-profiling}
    OUT=$BUILD/out
else
    BUILD=${FIFTY_WEB_BUILD:-build-web}
    OUT=web/out
fi
# What the game's build adds to build-deps.sh's tools: fonttools cuts the fonts, python3-pil
# reads the pictures for web/stage_assets.py, pngquant and zopfli re-encode them, sox the sounds,
# nlohmann-json3-dev is the automation's JSON (headers only), terser shortens fifty.js.
TOOLS=(cmake ninja-build python3 python3-pil fonttools pngquant zopfli sox nlohmann-json3-dev gzip
       terser)

log() { echo "build: $*" >&2; }

# shellcheck source=web/install-tools.sh
source web/install-tools.sh

T0=$SECONDS
install_tools
PREFIX=$(web/build-deps.sh)
log "libraries: $PREFIX ($((SECONDS - T0)) s)"

# The build folder remembers where it found the libraries: a new prefix needs a fresh one.
if [ -f "$BUILD/CMakeCache.txt" ] &&
    ! grep -qx "FIFTY_WEB_PREFIX:PATH=$PREFIX" "$BUILD/CMakeCache.txt"; then
    log "the libraries changed: configuring $BUILD afresh"
    rm -rf "$BUILD"
fi
# The game's own code for size: its frames are light (the physics, Box2D, keeps -O2), and as
# bitcode optimised across its files at the link (17 KB less gzip; the libraries as bitcode
# too made it larger).
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-Oz -flto -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-flto \
    -DCMAKE_TOOLCHAIN_FILE=web/emscripten.cmake -DFIFTY_WEB_PREFIX="$PREFIX" \
    -DFIFTY_WEB_PROFILING=$PROFILING >/dev/null
cmake --build "$BUILD" --target fifty
log "game built ($((SECONDS - T0)) s)"

# Assemble beside the old folder, then swap, so a server never sees half of it.
rm -rf "$OUT.new"
mkdir -p "$OUT.new"
/usr/bin/python3 web/minify_page.py web/index.html "$OUT.new/index.html"
cp web/manifest.webmanifest "$OUT.new/"
cp -r web/icons "$OUT.new/icons"
cp "$BUILD/app/fifty.js" "$BUILD/app/fifty.wasm" "$BUILD/app/fifty.data" "$OUT.new/"
# The assets' licences, served beside the game rather than downloaded with it.
mkdir -p "$OUT.new/licences"
for f in assets/*/LICENSE-*.txt; do
    folder=$(basename "$(dirname "$f")")
    cp "$f" "$OUT.new/licences/$folder-$(basename "$f")"
done
/usr/bin/python3 web/make_worker.py "$OUT.new" >/dev/null
rm -rf "$OUT"
mv "$OUT.new" "$OUT"

total_raw=0 total_gz=0
printf '%-28s %10s %10s\n' file raw gzip-9
# Everything the page loads (the worker's list, and the worker itself).
LOADED=$(/usr/bin/python3 -c 'import sys; sys.path.insert(0, "web"); import make_worker; print(" ".join(make_worker.FILES))')
for f in $LOADED sw.js; do
    raw=$(stat -c %s "$OUT/$f")
    gz=$(gzip -9 -c "$OUT/$f" | wc -c)
    total_raw=$((total_raw + raw))
    total_gz=$((total_gz + gz))
    printf '%-28s %10d %10d\n' "$f" "$raw" "$gz"
done
printf '%-28s %10d %10d\n' total "$total_raw" "$total_gz"
log "$OUT is ready ($((SECONDS - T0)) s): python3 -m http.server --bind 127.0.0.1 8000 -d $OUT"

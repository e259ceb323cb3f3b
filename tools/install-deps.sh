#!/usr/bin/env bash
# Installs the Debian packages a command needs; does nothing when they are all there.
# Usage: tools/install-deps.sh play|test|web [extra packages...]
#   play  build the game and play it (./play.sh)
#   test  build everything and run every test (./check.sh, .ci/run): play's and the test tools
#   web   build the browser game and test it (web/build.sh, web/test_browser.py)
# Runs apt-get as root, or through sudo; apt's own output goes to a log, shown when it fails.
set -euo pipefail
play=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libasound2-dev)
# The unit tests, benchmarks, sudoku solver, formatting, fuzzing, the install test (AppStream and
# desktop entry checks, man, a display server of its own, gio to launch the entry), python3 and
# PIL for the how-to-play screenshots .ci/run makes, ccache for its second build.
test=("${play[@]}" python3 libgtest-dev libgmock-dev libbenchmark-dev libqqwing-dev clang-format
  clang libclang-rt-14-dev appstream desktop-file-utils man-db xvfb x11-utils libglib2.0-bin
  python3-pil ccache)
web=(emscripten cmake ninja-build tcl gcc libc6-dev make dpkg-dev xz-utils python3 python3-pil
  fonttools pngquant zopfli sox nlohmann-json3-dev gzip chromium)

group=${1:-}
case "$group" in
  play) packages=("${play[@]}") ;;
  test) packages=("${test[@]}") ;;
  web) packages=("${web[@]}") ;;
  *)
    echo "usage: tools/install-deps.sh play|test|web [extra packages...]" >&2
    exit 2
    ;;
esac
shift
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
  # sudo without a password, or one it can ask for on this terminal.
  as_root=(sudo)
else
  echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
  echo "install-deps: run as root:  apt-get install ${missing[*]}" >&2
  exit 1
fi

log="${TMPDIR:-/tmp}/fifty-install-deps.log"
echo "Installing ${missing[*]} (apt's output in $log)"
if ! { "${as_root[@]}" apt-get update -q &&
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "install-deps: installing failed; all of apt's output is in $log" >&2
  exit 1
fi

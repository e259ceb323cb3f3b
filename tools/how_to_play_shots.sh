#!/usr/bin/env bash
# Takes the screenshots of docs/how-to-play.md with an ad-free build: the first level of each
# kind, four seconds in, at half size. Usage: tools/how_to_play_shots.sh BINARY [OUTDIR]
# (an ad-free binary: cmake -S . -B build/noads -G Ninja -DFIFTY_ADS=OFF ... ; OUTDIR defaults to
# docs/screenshots/how-to-play).
set -euo pipefail
binary=$1
out=${2:-docs/screenshots/how-to-play}
levels=(1 3 4 8 12 13 16 17 18 19 20)
"$binary" --help | head -1 | grep -q "ad-free build" || { echo "$binary is not ad-free" >&2; exit 1; }
mkdir -p "$out"
raw=$(mktemp -d)
trap 'rm -rf "$raw"' EXIT
for n in "${levels[@]}"; do printf 'level %s\nwait 4\nshot %s/level%s.png\n' "$n" "$raw" "$n"; done |
  SDL_AUDIODRIVER=dummy "$binary" --headless --control --seed 7 --data-dir "$raw/data" >/dev/null
/usr/bin/python3 - "$raw" "$out" "${levels[@]}" <<'PY'
import sys
from PIL import Image
raw, out, levels = sys.argv[1], sys.argv[2], sys.argv[3:]
for n in levels:
    im = Image.open(f"{raw}/level{n}.png").convert("RGB").resize((360, 640), Image.LANCZOS)
    im.quantize(colors=128, method=Image.MEDIANCUT).save(f"{out}/level{n}.png", optimize=True)
PY
echo "how-to-play: ${#levels[@]} screenshots in $out"

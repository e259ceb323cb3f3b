#!/usr/bin/python3
"""Prepares the assets folder the browser build packs into fifty.data.

Everything the game loads is kept under the same names; what changes is the weight:
- fonts are cut down to the characters the game can write (printable ASCII, Latin-1, common
  typographic marks, and every other character found in the text sources' string literals);
- pictures are re-encoded with a palette (pngquant) when that keeps them close to the original,
  lossless otherwise; the full-screen backgrounds (opaque, soft gradients with faint shapes,
  drawn at a fixed 720x1280 and smoothed when scaled) are halved first: the fine noise that
  keeps their gradients from banding would cost the palette more than all the other pictures;
- the app icon and the README files stay out (the browser never loads them).
Converted files are cached by content, so a rebuild only converts what changed.

    stage_assets.py --assets assets --out build-web/web-assets --cache DIR --texts FILES...
"""

from __future__ import annotations

import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

# Characters every font keeps whatever the sources say: the game's texts are English, the
# level records digits and Latin letters.
BASE_UNICODES = [
    (0x20, 0x7E),      # printable ASCII
    (0xA0, 0xFF),      # Latin-1 letters and signs
    (0x2013, 0x2014),  # en and em dash
    (0x2018, 0x201D),  # curly quotes
    (0x2022, 0x2022),  # bullet
    (0x2026, 0x2026),  # ellipsis
    (0x2212, 0x2212),  # minus sign
]
SKIP_DIRS = {"icon"}
# pngquant's quality range: a picture that cannot reach the lower bound stays lossless.
PNG_QUALITY = "80-98"
# An opaque picture at least this large is a screen background.
BACKGROUND_SIZE = (720, 1280)
# Bump when a conversion changes, so cached results are not reused.
CACHE_VERSION = "1"

STRING_LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def text_characters(files: list[str]) -> set[int]:
    """Non-ASCII characters inside the string literals of the given sources."""
    found: set[int] = set()
    for path in files:
        if f"{os.sep}tests{os.sep}" in path:
            continue
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except (OSError, UnicodeDecodeError) as e:
            print(f"stage_assets: cannot read {path} ({e}); its characters are not added",
                  file=sys.stderr)
            continue
        for literal in STRING_LITERAL.findall(text):
            found.update(ord(c) for c in literal if ord(c) > 0x7E)
    return found


def unicode_ranges(extra: set[int]) -> str:
    points = set()
    for lo, hi in BASE_UNICODES:
        points.update(range(lo, hi + 1))
    points |= extra
    return ",".join(f"U+{p:04X}" for p in sorted(points))


class Cache:
    def __init__(self, folder: str):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)

    def path(self, kind: str, data: bytes, options: str) -> str:
        digest = hashlib.sha256(CACHE_VERSION.encode() + kind.encode() + options.encode() + data)
        return os.path.join(self.folder, f"{digest.hexdigest()[:24]}.{kind}")

    def convert(self, kind: str, source: str, options: str, make) -> bytes:
        with open(source, "rb") as f:
            data = f.read()
        cached = self.path(kind, data, options)
        if os.path.exists(cached):
            with open(cached, "rb") as f:
                return f.read()
        result = make(source, data)
        tmp = cached + f".{os.getpid()}.tmp"
        with open(tmp, "wb") as f:
            f.write(result)
        os.replace(tmp, cached)
        return result


def subset_font(unicodes: str):
    def make(source: str, data: bytes) -> bytes:
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "font.ttf")
            # Hinting stays: SDL_ttf renders the subset exactly as the desktop renders the font.
            subprocess.run(["pyftsubset", source, f"--unicodes={unicodes}", "--layout-features=kern",
                            "--notdef-outline", "--name-IDs=*", f"--output-file={out}"],
                           check=True, stderr=subprocess.DEVNULL)
            with open(out, "rb") as f:
                return f.read()
    return make


def background(im: Image.Image) -> bool:
    if im.width < BACKGROUND_SIZE[0] or im.height < BACKGROUND_SIZE[1]:
        return False
    return im.mode == "RGB" or (im.mode == "RGBA" and im.getchannel("A").getextrema()[0] == 255)


def shrink_png(source: str, data: bytes) -> bytes:
    with Image.open(source) as im:
        if not background(im):
            return quantize_png(source, data)
        with tempfile.TemporaryDirectory() as tmp:
            half = os.path.join(tmp, "half.png")
            im.convert("RGB").resize((im.width // 2, im.height // 2), Image.LANCZOS).save(half)
            with open(half, "rb") as f:
                return quantize_png(half, f.read())


def quantize_png(source: str, data: bytes) -> bytes:
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "picture.png")
        r = subprocess.run(["pngquant", f"--quality={PNG_QUALITY}", "--speed=3", "--strip",
                            "--output", out, "--", source],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # 99: the quality could not be reached; 98: no smaller. Either way the original stays.
        if r.returncode == 0 and os.path.getsize(out) < len(data):
            with open(out, "rb") as f:
                return f.read()
        if r.returncode not in (0, 98, 99):
            print(f"stage_assets: pngquant failed on {source} ({r.returncode}); kept as it is",
                  file=sys.stderr)
        return data


def stage(assets: str, out: str, cache: Cache, texts: list[str]) -> dict[str, tuple[int, int]]:
    unicodes = unicode_ranges(text_characters(texts))
    wanted: dict[str, bytes] = {}
    sizes: dict[str, tuple[int, int]] = {}
    for root, dirs, files in os.walk(assets):
        rel_root = os.path.relpath(root, assets)
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith(".") and not (rel_root == "." and d in SKIP_DIRS))
        for name in sorted(files):
            if name.startswith(".") or name.endswith(".md"):
                continue
            source = os.path.join(root, name)
            rel = os.path.normpath(os.path.join(rel_root, name))
            if name.endswith(".ttf"):
                data = cache.convert("ttf", source, unicodes, subset_font(unicodes))
            elif name.endswith(".png"):
                data = cache.convert("png", source, f"{PNG_QUALITY} {BACKGROUND_SIZE}",
                                     shrink_png)
            else:
                with open(source, "rb") as f:
                    data = f.read()
            wanted[rel] = data
            kind = os.path.splitext(name)[1] or name
            before, after = sizes.get(kind, (0, 0))
            sizes[kind] = (before + os.path.getsize(source), after + len(data))
    write_tree(out, wanted)
    return sizes


def write_tree(out: str, wanted: dict[str, bytes]) -> None:
    """Makes out hold exactly the wanted files; unchanged files are not rewritten."""
    for rel, data in wanted.items():
        path = os.path.join(out, rel)
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
    for root, dirs, files in os.walk(out, topdown=False):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), out)
            if rel not in wanted:
                os.remove(os.path.join(root, name))
        if root != out and not os.listdir(root):
            os.rmdir(root)


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--cache", required=True)
    parser.add_argument("--texts", nargs="*", default=[])
    args = parser.parse_args(argv)
    for tool in ("pyftsubset", "pngquant"):
        if not shutil.which(tool):
            print(f"stage_assets: {tool} is missing (web/build.sh installs it)", file=sys.stderr)
            return 1
    sizes = stage(args.assets, args.out, Cache(args.cache), args.texts)
    for kind, (before, after) in sorted(sizes.items()):
        print(f"stage_assets: {kind:6} {before / 1024:8.0f} KB -> {after / 1024:6.0f} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main())

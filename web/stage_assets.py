#!/usr/bin/python3
"""Prepares the assets folder the browser build packs into fifty.data.

Everything the game loads is kept under the same names; what changes is the weight:
- fonts are cut down to the characters the game can write (printable ASCII, common
  typographic marks, and every other character found in the text sources' string literals);
- pictures are re-encoded with a palette (pngquant) when that keeps them close to the original,
  lossless otherwise, then deflated again by zopflipng. The shell's art keeps a palette close
  to the original (its soft gradients band otherwise); the level pictures, flat colours and
  emoji, take a coarser one, still dithered. Pictures the player compares side by side (the
  two halves of a find-the-differences level) get one palette between them, so that what is
  the same in both stays the same. The full-screen backgrounds (opaque, soft gradients with
  faint shapes, drawn at a fixed 720x1280 and smoothed when scaled) are halved first: the fine
  noise that keeps their gradients from banding would cost the palette more than all the
  other pictures; opaque pictures (the backgrounds) are then stored as JPEG under the same name
  with .jpg (a tenth of the palette PNG; the game reads either);
- sounds become MS-ADPCM WAV (a quarter of the size; SDL decodes it when it loads them);
- the app icon, the README files and the licence files stay out (the browser never loads
  them; web/build.sh puts the licences beside the page, and the fonts hold theirs as well).
Converted files are cached by content, so a rebuild only converts what changed.

    stage_assets.py --assets assets --out build-web/web-assets --cache DIR --texts FILES...
"""

from __future__ import annotations

import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

from PIL import Image

# Characters every font keeps whatever the sources say: the game's texts are English, the
# level records digits and Latin letters. Any other letter the game writes is in a string
# literal of its sources and found there.
BASE_UNICODES = [
    (0x20, 0x7E),      # printable ASCII
    (0x2013, 0x2014),  # en and em dash
    (0x2018, 0x201D),  # curly quotes
    (0x2022, 0x2022),  # bullet
    (0x2026, 0x2026),  # ellipsis
    (0x2212, 0x2212),  # minus sign
]
SKIP_DIRS = {"icon"}
# Licence texts travel beside the page instead of inside every download (web/build.sh).
LICENCE_PREFIX = "LICENSE-"

# pngquant's quality ranges: a picture that cannot reach the lower bound stays lossless. The
# shell's art at 70-90 (80-98 cost 9.6 KB more than 75-95, 70-90 3.2 KB less; no difference seen).
PNG_QUALITY = "70-90"
# Level pictures and the kinds' art (everything but the shell's): flat colour, text, emoji and
# small pieces drawn at their size, where 55-80 shows no difference on the boards (5.8 KB less
# than 60-85).
SHELL_DIR = "UI"
ART_QUALITY = "55-80"
# An opaque picture at least this large is a screen background.
BACKGROUND_SIZE = (720, 1280)
# Opaque pictures at least this large become JPEG at this quality: soft gradients with faint
# shapes, where JPEG's artefacts do not show and a palette costs ten times as much.
JPEG_MIN_SIZE = (64, 64)
JPEG_QUALITY = 82
# Sounds are resampled to this rate (see adpcm_wav), or to the lower one when what lies above
# its half holds at most this share of the sound (RMS: -50 dB): the chimes and the ball lose
# nothing heard at 16000 Hz (-58 to -85 dB above 8 kHz), the click keeps 22050 (-31 dB).
SOUND_RATE = 22050
SOUND_RATE_LOW = 16000
SOUND_LOW_SHARE = 10 ** (-50 / 20)
# zopflipng: palette pictures do best unfiltered; more iterations gain next to nothing.
ZOPFLI_OPTIONS = ["--filters=0", "--iterations=3"]
# Bump when a conversion changes, so cached results are not reused.
CACHE_VERSION = "5"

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
        return self.convert_group(kind, [source], options, lambda sources, datas: [
            make(sources[0], datas[0])])[0]

    def convert_group(self, kind: str, sources: list[str], options: str, make) -> list[bytes]:
        """Converts files whose results depend on each other; each result is cached under the
        contents of the whole group and its place in it."""
        datas = []
        for source in sources:
            with open(source, "rb") as f:
                datas.append(f.read())
        joined = b"".join(hashlib.sha256(d).digest() for d in datas)
        cached = [self.path(kind, joined + str(i).encode(), options) for i in range(len(datas))]
        if all(os.path.exists(c) for c in cached):
            results = []
            for c in cached:
                with open(c, "rb") as f:
                    results.append(f.read())
            return results
        results = make(sources, datas)
        for c, result in zip(cached, results):
            tmp = c + f".{os.getpid()}.{threading.get_ident()}.tmp"
            with open(tmp, "wb") as f:
                f.write(result)
            os.replace(tmp, c)
        return results


def subset_font(unicodes: str):
    def make(source: str, data: bytes) -> bytes:
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "font.ttf")
            # No hinting: the game's text is large on a high-density screen, where the
            # instructions move nothing visible, and they were over half of each font. The
            # browser's SDL_ttf has no HarfBuzz and reads no OpenType layout tables.
            subprocess.run(["pyftsubset", source, f"--unicodes={unicodes}", "--layout-features=",
                            "--drop-tables+=GDEF,GPOS,GSUB,MATH", "--notdef-outline",
                            "--no-hinting",
                            "--name-IDs=*", f"--output-file={out}"],
                           check=True, stderr=subprocess.DEVNULL)
            with open(out, "rb") as f:
                return f.read()
    return make


def background(im: Image.Image) -> bool:
    if im.width < BACKGROUND_SIZE[0] or im.height < BACKGROUND_SIZE[1]:
        return False
    return im.mode == "RGB" or (im.mode == "RGBA" and im.getchannel("A").getextrema()[0] == 255)


def opaque_picture(source: str) -> bool:
    """True for a picture with no transparent pixel, large enough to be worth a JPEG."""
    try:
        with Image.open(source) as im:
            if im.width < JPEG_MIN_SIZE[0] or im.height < JPEG_MIN_SIZE[1]:
                return False
            if im.mode in ("RGB", "L"):
                return True
            # Palette pictures too: the shell's art is stored with a palette.
            return im.convert("RGBA").getchannel("A").getextrema()[0] == 255
    except OSError:
        return False  # shrink_png says why


def jpeg_picture(source: str, data: bytes) -> bytes:
    with Image.open(source) as im:
        rgb = im.convert("RGB")
        if background(im):
            rgb = rgb.resize((im.width // 2, im.height // 2), Image.LANCZOS)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "picture.jpg")
        rgb.save(path, "JPEG", quality=JPEG_QUALITY, optimize=True, progressive=False)
        return read(path)


def shrink_png(quality: str):
    def make(source: str, data: bytes) -> bytes:
        try:
            im = Image.open(source)
        except OSError as e:
            print(f"stage_assets: cannot read {source} ({e}); kept as it is", file=sys.stderr)
            return data
        with im:
            if not background(im):
                return deflate_png(source, quantize_png(source, data, quality))
            with tempfile.TemporaryDirectory() as tmp:
                half = os.path.join(tmp, "half.png")
                im.convert("RGB").resize((im.width // 2, im.height // 2), Image.LANCZOS).save(half)
                with open(half, "rb") as f:
                    return deflate_png(source, quantize_png(half, f.read(), quality))
    return make


def shrink_compared_pngs(quality: str):
    """Pictures shown side by side for comparing: quantised as one strip, so they share one
    palette and equal pixels stay equal."""
    def make(sources: list[str], datas: list[bytes]) -> list[bytes]:
        pictures = [Image.open(s).convert("RGBA") for s in sources]
        width, height = pictures[0].size
        strip = Image.new("RGBA", (width, height * len(pictures)))
        for i, im in enumerate(pictures):
            strip.paste(im, (0, i * height))
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "strip.png")
            strip.save(path)
            quantized = palette_png(path, sum(len(d) for d in datas), quality)
            if quantized is None:  # each stays lossless
                return [deflate_png(s, d) for s, d in zip(sources, datas)]
            with open(path, "wb") as f:
                f.write(quantized)
            results = []
            with Image.open(path) as shared:
                transparency = shared.info.get("transparency")
                for i, source in enumerate(sources):
                    part = shared.crop((0, i * height, width, (i + 1) * height))
                    one = os.path.join(tmp, f"{i}.png")
                    part.save(one, **({"transparency": transparency} if transparency else {}))
                    results.append(deflate_png(source, read(one)))
            return results
    return make


def read(path: str) -> bytes:
    with open(path, "rb") as f:
        return f.read()


def palette_png(source: str, size: int, quality: str) -> bytes | None:
    """The picture with a palette, or None when none reaches the quality or is smaller."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "picture.png")
        r = subprocess.run(["pngquant", f"--quality={quality}", "--speed=1", "--strip",
                            "--output", out, "--", source],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # 99: the quality could not be reached; 98: no smaller.
        if r.returncode == 0 and os.path.getsize(out) < size:
            return read(out)
        if r.returncode not in (0, 98, 99):
            print(f"stage_assets: pngquant failed on {source} ({r.returncode}); kept as it is",
                  file=sys.stderr)
        return None


def quantize_png(source: str, data: bytes, quality: str) -> bytes:
    return palette_png(source, len(data), quality) or data


def deflate_png(source: str, data: bytes) -> bytes:
    """The same pixels, deflated again by zopflipng when that is smaller."""
    with tempfile.TemporaryDirectory() as tmp:
        before, after = os.path.join(tmp, "in.png"), os.path.join(tmp, "out.png")
        with open(before, "wb") as f:
            f.write(data)
        r = subprocess.run(["zopflipng", "-y", *ZOPFLI_OPTIONS, before, after],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if r.returncode != 0 or not os.path.exists(after):
            print(f"stage_assets: zopflipng failed on {source} ({r.returncode}); kept as it is",
                  file=sys.stderr)
            return data
        with open(after, "rb") as f:
            smaller = f.read()
        return smaller if len(smaller) < len(data) else data


def rms(source: str, *effect: str) -> float | None:
    r = subprocess.run(["sox", source, "-n", *effect, "stat"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True)
    m = re.search(r"^RMS\s+amplitude:\s+([0-9.eE+-]+)", r.stderr, re.M)
    return float(m.group(1)) if r.returncode == 0 and m else None


def sound_rate(source: str) -> int:
    """The lower rate when the sound has next to nothing above its half, else SOUND_RATE."""
    whole = rms(source)
    high = rms(source, "sinc", str(SOUND_RATE_LOW // 2))
    if whole and high is not None and high <= whole * SOUND_LOW_SHARE:
        return SOUND_RATE_LOW
    return SOUND_RATE


def adpcm_wav(source: str, data: bytes) -> bytes:
    """The sound as MS-ADPCM at 22050 or 16000 Hz (sound_rate): 4 bits a sample; SDL's WAV
    loader decodes it and the mixer brings it up to the device's rate.

    The game's sounds hold next to nothing above 10 kHz (34 dB below the signal in the click,
    60 dB or more in the others), so half the rate loses nothing heard."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "sound.wav")
        r = subprocess.run(["sox", source, "-r", str(sound_rate(source)), "-e", "ms-adpcm", out],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if r.returncode != 0 or not os.path.exists(out):
            print(f"stage_assets: sox failed on {source} ({r.stderr.strip()}); kept as it is",
                  file=sys.stderr)
            return data
        with open(out, "rb") as f:
            return f.read()


def compared_groups(files: list[str]) -> list[list[str]]:
    """Pictures of one folder named <name>_<n>.png with the same size: the halves of a
    find-the-differences picture."""
    groups: dict[str, list[str]] = {}
    for path in files:
        stem = os.path.splitext(os.path.basename(path))[0]
        if "_" in stem and stem.rsplit("_", 1)[1].isdigit():
            groups.setdefault(stem.rsplit("_", 1)[0], []).append(path)
    found = []
    for paths in groups.values():
        if len(paths) < 2:
            continue
        sizes = set()
        for path in paths:
            try:
                with Image.open(path) as im:
                    sizes.add(im.size)
            except OSError:  # reported where the picture itself is converted
                sizes.add(None)
        if len(sizes) == 1 and None not in sizes:
            found.append(sorted(paths))
    return found


def picture_quality(rel: str) -> str:
    return PNG_QUALITY if rel.split(os.sep)[0] == SHELL_DIR else ART_QUALITY


def stage(assets: str, out: str, cache: Cache, texts: list[str]) -> dict[str, tuple[int, int]]:
    unicodes = unicode_ranges(text_characters(texts))
    jobs = []  # (relative paths, function returning their contents)
    source_of: dict[str, str] = {}  # relative path staged -> source file, where they differ
    for root, dirs, files in os.walk(assets):
        rel_root = os.path.relpath(root, assets)
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith(".") and not (rel_root == "." and d in SKIP_DIRS))
        names = sorted(n for n in files if not n.startswith(".") and not n.endswith(".md")
                       and not n.startswith(LICENCE_PREFIX))
        rel = {n: os.path.normpath(os.path.join(rel_root, n)) for n in names}
        pictures = [os.path.join(root, n) for n in names if n.endswith(".png")]
        grouped = set()
        for group in compared_groups(pictures):
            grouped.update(group)
            quality = picture_quality(rel[os.path.basename(group[0])])
            jobs.append(([rel[os.path.basename(p)] for p in group],
                         lambda g=group, q=quality: cache.convert_group(
                             "png", g, f"compared {q} {ZOPFLI_OPTIONS}", shrink_compared_pngs(q))))
        for name in names:
            source = os.path.join(root, name)
            if source in grouped:
                continue
            if name.endswith(".ttf"):
                make = lambda s=source: cache.convert("ttf", s, unicodes, subset_font(unicodes))
            elif name.endswith(".png") and opaque_picture(source):
                jpg = os.path.splitext(rel[name])[0] + ".jpg"
                source_of[jpg] = rel[name]
                make = lambda s=source: cache.convert(
                    "jpg", s, f"{JPEG_QUALITY} {BACKGROUND_SIZE}", jpeg_picture)
                jobs.append(([jpg], lambda m=make: [m()]))
                continue
            elif name.endswith(".png"):
                q = picture_quality(rel[name])
                make = lambda s=source, q=q: cache.convert(
                    "png", s, f"{q} {BACKGROUND_SIZE} {ZOPFLI_OPTIONS}", shrink_png(q))
            elif name.endswith(".wav"):
                make = lambda s=source: cache.convert("wav", s, "ms-adpcm rate-by-content", adpcm_wav)
            else:
                make = lambda s=source: read(s)
            jobs.append(([rel[name]], lambda m=make: [m()]))
    # The converters are other programs: run as many at once as there are cores.
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        results = list(pool.map(lambda job: job[1](), jobs))
    wanted: dict[str, bytes] = {}
    sizes: dict[str, tuple[int, int]] = {}
    for (rels, _), datas in zip(jobs, results):
        for rel_path, data in zip(rels, datas):
            wanted[rel_path] = data
            kind = os.path.splitext(rel_path)[1] or rel_path
            before, after = sizes.get(kind, (0, 0))
            source = source_of.get(rel_path, rel_path)
            sizes[kind] = (before + os.path.getsize(os.path.join(assets, source)),
                           after + len(data))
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
    for tool in ("pyftsubset", "pngquant", "zopflipng", "sox"):
        if not shutil.which(tool):
            print(f"stage_assets: {tool} is missing (web/build.sh installs it)", file=sys.stderr)
            return 1
    sizes = stage(args.assets, args.out, Cache(args.cache), args.texts)
    for kind, (before, after) in sorted(sizes.items()):
        print(f"stage_assets: {kind:6} {before / 1024:8.0f} KB -> {after / 1024:6.0f} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main())

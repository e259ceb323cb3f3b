#!/usr/bin/python3
"""Design the 120 board layouts of the tile-matching puzzle and write them as data.

Run from anywhere:  /usr/bin/python3 tools/make_tile_layouts.py [--sheet FILE]
Writes
  puzzles/tiles/layouts_data.inc   the catalogue as C++ data (read by LevelsM)
  puzzles/tiles/layouts_proof.txt  every property checked, layout by layout
  puzzles/tiles/layouts_sheet.png  a contact sheet of all 120 boards (not shipped with the game)
Nothing random: every run writes the same files. Exits with status 1, naming the layout and the
property, when any layout breaks a rule.

A layout is one to three layers of R rows of 8 columns. Each upper layer sits half a cell right
and half a cell down from the one below ("dr"), so its tile in row r, column c lies over the
lower cells (r, c), (r, c+1), (r+1, c) and (r+1, c+1). The catalogue fixes, for every layout, the
rows, the layer codes and the tile count; the cell patterns are designed here from a handful of
shape families (blocks, diamonds, rings, crosses, pyramids, bridges, towers, hourglasses, ...)
that fill the cells in order of a score, one mirror-image group of cells at a time, until the
count is met exactly. Nine layouts are given cell by cell and kept exactly as given.
"""

import argparse
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "puzzles", "tiles")
COLS = 8

# Layouts 1 to 120 in groups of ten: rows per layer, layer codes, tile counts.
GROUPS = [
    (4, ["ct"], [16, 18, 20, 20, 22, 28, 24, 24, 28, 32]),
    (4, ["ct", "dr"], [24, 30, 32, 32, 38, 44, 38, 44, 44, 52]),
    (5, ["ct"], [14, 16, 24, 28, 30, 34, 34, 30, 30, 40]),
    (5, ["ct", "dr"], [26, 32, 40, 40, 46, 48, 58, 60, 56, 68]),
    (4, ["ct", "dr", "dr"], [26, 38, 38, 38, 40, 54, 52, 52, 54, 64]),
    (5, ["ct", "dr", "dr"], [32, 36, 50, 48, 54, 58, 70, 72, 72, 86]),
    (6, ["ct"], [20, 24, 32, 36, 34, 38, 42, 40, 48, 48]),
    (6, ["ct", "dr"], [28, 36, 52, 52, 46, 56, 64, 66, 68, 80]),
    (7, ["ct"], [24, 28, 30, 34, 34, 34, 40, 44, 46, 56]),
    (7, ["ct", "dr"], [38, 38, 46, 62, 62, 56, 64, 76, 80, 98]),
    (6, ["ct", "dr", "dr"], [36, 44, 64, 66, 68, 74, 80, 84, 94, 106]),
    (7, ["ct", "dr", "dr"], [50, 48, 50, 68, 74, 78, 72, 80, 100, 128]),
]


def table(n):
    rows, codes, counts = GROUPS[(n - 1) // 10]
    return rows, codes, counts[(n - 1) % 10]


def cols_of(text):
    """'2-5' -> {2,3,4,5}; '1,2,5,6' -> ...; 'all' -> 0..7; 'all but 3' -> ..."""
    text = text.strip()
    if text == "":
        return set()
    if text == "all":
        return set(range(COLS))
    if text.startswith("all but "):
        return set(range(COLS)) - {int(text[8:])}
    out = set()
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out |= set(range(int(a), int(b) + 1))
        else:
            out.add(int(part))
    return out


def given_layer(rows):
    return {(r, c) for r, text in enumerate(rows) for c in cols_of(text)}


# The layouts given cell by cell: layer by layer, one column list per row.
GIVEN = {
    1: [["2-5"] * 4],
    3: [["1-6", "1,2,5,6", "1,2,5,6", "1-6"]],
    5: [["2-6", "1-6", "1-6", "1-5"]],
    7: [["1-6", "0,1,2,5,6,7", "0-7", "1,3,4,6"]],
    9: [["all but 2", "all but 3", "all but 4", "all but 5"]],
    10: [["all"] * 4],
    11: [["2-5"] * 4, ["2-4", "2,4", "2-4", ""]],
    41: [["2-5", "2,4,5", "2,3,5", "2-5"], ["2-4", "2,4", "2-4", ""], ["2,3", "2,3", "", ""]],
    120: [["all"] * 7, ["0-6"] * 6 + [""], ["0-5"] * 5 + ["", ""]],
}


# ----- geometry -------------------------------------------------------------------------------


def visual(layer, r, c):
    """Where a cell's centre is drawn, in cell units: each layer up is half a cell right, down."""
    return c + 0.5 * layer, r + 0.5 * layer


def usable(layer, rows):
    """Cells a layer may use: a layer above the bottom keeps off the last column and row of the
    layer under it, and so on up."""
    return [(r, c) for r in range(rows - layer) for c in range(COLS - layer)]


def covered(r, c):
    return [(r, c), (r, c + 1), (r + 1, c), (r + 1, c + 1)]


def support(layers, layer, r, c):
    if layer == 0:
        return 4
    return sum(1 for cell in covered(r, c) if cell in layers[layer - 1])


def mirror_lr(layer, r, c):
    return r, COLS - 1 - layer - c


def mirror_ud(layer, r, c, rows):
    return rows - 1 - layer - r, c


# ----- shape families -------------------------------------------------------------------------
# A family scores every usable cell of every layer (higher is filled first) from its drawn
# position: u runs -1..1 from the left edge to the right, v -1..1 from the top row to the bottom.
# `support` is how many lower tiles an upper tile must stand on; bridges may span a gap as long as
# both ends of their row stand on something.


def uv(layer, r, c, rows):
    x, y = visual(layer, r, c)
    return (x - 3.5) / 3.5, (y - (rows - 1) / 2) / ((rows - 1) / 2)


FAMILIES = {
    "block": dict(score=lambda l, u, v: -max(abs(u) * 0.8, abs(v)), support=3),
    "pyramid": dict(score=lambda l, u, v: -max(abs(u), abs(v) * 0.9), support=4),
    "diamond": dict(score=lambda l, u, v: -(abs(u) + abs(v)), support=2),
    "ring": dict(score=lambda l, u, v: -abs(max(abs(u), abs(v)) - 0.8) - 0.15 * l, support=2),
    "cross": dict(score=lambda l, u, v: -min(abs(u) * 1.4, abs(v)) - 0.25 * max(abs(u), abs(v)),
                  support=2),
    "xshape": dict(score=lambda l, u, v: -abs(abs(u) - abs(v)) - 0.2 * abs(u), support=2),
    "hourglass": dict(score=lambda l, u, v: abs(v) - 1.1 * abs(u), support=2),
    "butterfly": dict(score=lambda l, u, v: abs(u) - 1.1 * abs(v), support=2),
    "towers": dict(score=lambda l, u, v: -abs(abs(u) - 0.6) * 1.5 - 0.35 * abs(v), support=3),
    "bridge": dict(score=lambda l, u, v: (abs(u) - 0.3 * abs(v)) if l == 0
                   else (-1.6 * abs(v) + 0.1 * abs(u)), support=0,
                   # On one layer the deck runs across the middle rows between the piers.
                   single=lambda l, u, v: max(abs(u) - 0.3 * abs(v), 0.8 - 2.2 * abs(v))),
    "frame": dict(score=lambda l, u, v: max(-abs(max(abs(u), abs(v)) - 0.9),
                                            -1.2 * max(abs(u), abs(v)) + 0.05) - 0.1 * l,
                  support=2),
    "stripes": dict(score=lambda l, u, v: -0.35 * abs(u) - (0.6 if round(abs(v) * 3) % 2 else 0)
                    - 0.3 * abs(v), support=2),
    "arch": dict(score=lambda l, u, v: max(-(v + 1) * 0.9, abs(u) - 0.55) - 0.2 * abs(u),
                 support=2, updown=False),
    "chevron": dict(score=lambda l, u, v: -abs(v - (1.3 * abs(u) - 0.5)) - 0.1 * abs(u),
                    support=2, updown=False),
}
ORDER = ["pyramid", "diamond", "ring", "bridge", "cross", "towers", "hourglass", "block",
         "butterfly", "xshape", "frame", "arch", "stripes", "chevron"]


def orbits(layer, rows, updown):
    """Groups of cells that mirror into each other (left-right, and up-down when asked)."""
    seen, out = set(), []
    for cell in usable(layer, rows):
        if cell in seen:
            continue
        group = {cell, mirror_lr(layer, *cell)}
        if updown:
            group |= {mirror_ud(layer, r, c, rows) for r, c in group}
        seen |= group
        out.append(sorted(group))
    return out


def ends_rest(layers, layer, cells):
    """Every run of tiles in a row of an upper layer has both end tiles on something."""
    for r, c in cells:
        if support(layers, layer, r, c) > 0:
            continue
        left = c
        while (r, left - 1) in cells:
            left -= 1
        right = c
        while (r, right + 1) in cells:
            right += 1
        if left == right or support(layers, layer, r, left) == 0 or \
                support(layers, layer, r, right) == 0:
            return False
    return True


def fill_layer(layers, layer, rows, count, fam, need, single=False):
    """Adds `count` cells to `layer`, best-scored mirror groups first; None when the count
    cannot be met exactly with the groups the family allows."""
    groups = orbits(layer, rows, fam.get("updown", True))

    def score(g):
        u, v = uv(layer, *g[0], rows)
        f = fam["single"] if single and "single" in fam else fam["score"]
        return (f(layer, u, v), -(u * u + v * v), -len(g))

    groups.sort(key=score, reverse=True)
    chosen, left = set(), count
    # A second pass allows the smaller half-groups (left-right pairs only), so that an odd
    # remainder of the full mirror groups can still be met.
    halves = []
    for g in groups:
        if left == 0:
            break
        if layer > 0 and any(support(layers, layer, *cell) < need for cell in g):
            continue
        if len(g) <= left:
            chosen |= set(g)
            left -= len(g)
        else:
            halves.append(g)
    for g in halves:
        if left == 0:
            break
        pair = sorted({g[0], mirror_lr(layer, *g[0])})
        if len(pair) <= left and not (set(pair) & chosen):
            chosen |= set(pair)
            left -= len(pair)
    if left:
        return None
    return chosen


def split_counts(total, rows, nlayers, bias):
    """How many tiles each layer gets: most on the bottom, fewer on each layer up."""
    caps = [(rows - l) * (COLS - l) for l in range(nlayers)]
    if nlayers == 1:
        return [[total]]
    options = []
    shares = {2: [(0.64, 0.36), (0.6, 0.4), (0.7, 0.3), (0.56, 0.44), (0.76, 0.24)],
              3: [(0.5, 0.33, 0.17), (0.46, 0.34, 0.2), (0.55, 0.3, 0.15), (0.42, 0.34, 0.24),
                  (0.6, 0.28, 0.12)]}[nlayers]
    shares = shares[bias:] + shares[:bias]
    for share in shares:
        # Even counts on every layer: the bottom and the third layer fill in mirror pairs
        # (they have no middle column), so the second has to be even too.
        counts = [max(2, 2 * round(total * s / 2)) for s in share]
        counts = [min(x, cap - cap % 2) for x, cap in zip(counts, caps)]
        while sum(counts) < total:  # room is found from the bottom up
            l = next((l for l in range(nlayers) if counts[l] + 2 <= caps[l]), None)
            if l is None:
                break
            counts[l] += 2
        while sum(counts) > total:  # and taken back from the top down
            l = next(l for l in reversed(range(nlayers)) if counts[l] > 2)
            counts[l] -= 2
        if all(0 < x <= caps[l] for l, x in enumerate(counts)) and sum(counts) == total:
            options.append(counts)
    return options


def design(n):
    rows, codes, total = table(n)
    nlayers = len(codes)
    start = (n * 5 + (n - 1) // 10) % len(ORDER)
    for k in range(len(ORDER)):
        name = ORDER[(start + k) % len(ORDER)]
        fam = FAMILIES[name]
        for counts in split_counts(total, rows, nlayers, n % 3):
            layers = []
            ok = True
            for l, count in enumerate(counts):
                cells = None
                needs = [fam["support"]] + [x for x in (2, 1) if x < fam["support"]]
                if fam["support"] == 0:
                    needs += [2, 1]
                for need in needs if l else [0]:
                    cells = fill_layer(layers, l, rows, count, fam, need, nlayers == 1)
                    if cells is not None and (l == 0 or ends_rest(layers, l, cells)):
                        break
                    cells = None
                if cells is None:
                    ok = False
                    break
                layers.append(cells)
            if ok:
                return name, layers
    raise SystemExit(f"layout {n}: no family meets {total} tiles on {rows} rows, {codes}")


# ----- checks ---------------------------------------------------------------------------------


class Broken(Exception):
    pass


def check(n, layers):
    """Every property the game relies on; returns the proof lines of layout n."""
    rows, codes, total = table(n)
    proof = []

    def prove(cond, what):
        if not cond:
            raise Broken(f"layout {n}: {what}")
        proof.append(what)

    tiles = sum(len(x) for x in layers)
    prove(len(layers) == len(codes), f"{len(codes)} layers, codes {'/'.join(codes)}")
    prove(tiles == total, f"{tiles} tiles as the table says")
    prove(tiles % 2 == 0 and 14 <= tiles <= 128, "an even count from 14 to 128")
    for l, cells in enumerate(layers):
        prove(all(0 <= r < rows and 0 <= c < COLS for r, c in cells), f"layer {l + 1} in its block")
        if l:
            prove(all(c != COLS - 1 and r != rows - 1 for r, c in cells),
                  f"layer {l + 1} keeps off column 7 and row {rows - 1}")
            prove(ends_rest(layers, l, cells), f"layer {l + 1} rests on layer {l}")
    prove(free_at_start(layers) >= 2, f"{free_at_start(layers)} tiles free at the start")
    if n not in GIVEN:
        prove(all({mirror_lr(l, *cell) for cell in cells} == cells
                  for l, cells in enumerate(layers)), "mirror-symmetric left to right")
    return proof


def free_at_start(layers):
    free = 0
    for l, cells in enumerate(layers):
        for r, c in cells:
            up = l + 1 < len(layers) and any(
                (rr, cc) in layers[l + 1] for rr, cc in [(r, c), (r, c - 1), (r - 1, c),
                                                         (r - 1, c - 1)])
            sides = ((r, c - 1) in cells) + ((r, c + 1) in cells)
            free += (not up) and sides < 2
    return free


# ----- output ---------------------------------------------------------------------------------


def row_text(cells, r):
    return "".join("#" if (r, c) in cells else "." for c in range(COLS))


def write_data(catalogue, path):
    out = ["// The board layouts of the tile puzzle: one entry per layout, 1 to 120. Each gives",
           "// the rows per layer, the layer codes and the cells of every layer, top row first,",
           "// '#' for a tile and '.' for an empty cell.",
           "// Written by tools/make_tile_layouts.py, which checks every layout; edit the script,",
           "// not this file.", ""]
    for n, (name, layers) in catalogue.items():
        rows, codes, total = table(n)
        out.append(f"// {n}: {total} tiles, {name}")
        out.append(f'{{{rows}, "{"/".join(codes)}",')
        for l, cells in enumerate(layers):
            lines = [f'"{row_text(cells, r)}"' for r in range(rows)]
            sep = "," if l == len(layers) - 1 else ""
            out.append("  " + " ".join(lines) + ("}," if sep else ""))
        out.append("")
    with open(path, "w") as f:
        f.write("\n".join(out))


def write_proof(proofs, path):
    out = ["Tile layouts: every property, layout by layout (written by tools/make_tile_layouts.py).",
           ""]
    for n, (name, lines) in proofs.items():
        out.append(f"{n:3d} {name:10s} " + "; ".join(lines))
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def write_sheet(catalogue, path):
    from PIL import Image, ImageDraw, ImageFont
    cw, ch = 10, 12
    tw, th = 12 * cw + 14, 8 * ch + 26
    per_row = 12
    sheet = Image.new("RGB", (per_row * tw, 10 * th), (30, 34, 70))
    d = ImageDraw.Draw(sheet)
    fnt = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11)
    shades = [(236, 226, 200), (150, 205, 235), (250, 160, 120)]
    for i, (n, (name, layers)) in enumerate(catalogue.items()):
        ox, oy = (i % per_row) * tw + 6, (i // per_row) * th + 18
        rows = table(n)[0]
        d.rectangle([ox - 2, oy - 2, ox + 8 * cw + 2 * cw + 1, oy + rows * ch + ch + 1],
                    outline=(70, 76, 130))
        for l, cells in enumerate(layers):
            for r, c in sorted(cells):
                x, y = visual(l, r, c)
                x0, y0 = ox + x * cw, oy + y * ch
                d.rectangle([x0 + 1, y0 + 1, x0 + cw, y0 + ch], fill=(20, 20, 40))
                d.rectangle([x0, y0, x0 + cw - 2, y0 + ch - 2], fill=shades[l],
                            outline=(60, 50, 40))
        d.text((ox, oy - 16), f"{n} {name} {sum(len(x) for x in layers)}", fill=(255, 255, 255),
               font=fnt)
    sheet = sheet.quantize(32)
    sheet.save(path, optimize=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sheet", default=os.path.join(OUT_DIR, "layouts_sheet.png"))
    args = ap.parse_args()
    catalogue, proofs = {}, {}
    for n in range(1, 121):
        if n in GIVEN:
            entry = ("given", [given_layer(rows) for rows in GIVEN[n]])
        else:
            entry = design(n)
        try:
            proofs[n] = (entry[0], check(n, entry[1]))
        except Broken as e:
            print(e, file=sys.stderr)
            sys.exit(1)
        catalogue[n] = entry
    write_data(catalogue, os.path.join(OUT_DIR, "layouts_data.inc"))
    write_proof(proofs, os.path.join(OUT_DIR, "layouts_proof.txt"))
    write_sheet(catalogue, args.sheet)
    families = sorted({name for name, _ in catalogue.values()})
    print(f"120 layouts written and checked ({', '.join(families)})")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Takes the README's screenshots with the real binary: home, a level list with some solved
levels from a seeded store, and level screens. Usage: tools/make_screenshots.py BINARY [OUTDIR]"""
import os
import sqlite3
import subprocess
import sys
import tempfile

from PIL import Image

SOLVED = [1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 17, 20]
LEVEL_SHOTS = [1, 4, 8, 17, 20]


def main():
    binary = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else "docs/screenshots"
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as data:
        db = sqlite3.connect(os.path.join(data, "settings.db"))
        db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
        db.executemany("INSERT INTO settings VALUES(?, 1)", [(f"stat{n}",) for n in SOLVED])
        db.executemany("INSERT INTO settings VALUES(?, ?)", [("showGDPR", 1), ("rate", 1)])
        db.commit()
        db.close()
        cmds = [f"shot {out}/home.png", "tap 360 760", "wait 3", f"shot {out}/levels.png"]
        for n in LEVEL_SHOTS:
            cmds += [f"level {n}", "wait 1", f"shot {out}/level{n}.png"]
        cmds.append("quit")
        subprocess.run([binary, "--headless", "--control", "--seed", "7", "--data-dir", data],
                       input="\n".join(cmds) + "\n", text=True, check=True,
                       capture_output=True)
    shots = [Image.open(f"{out}/{name}.png").convert("RGB")
             for name in ("home", "levels", f"level{LEVEL_SHOTS[0]}", f"level{LEVEL_SHOTS[-1]}")]
    w, h = 360, 640
    sheet = Image.new("RGB", (len(shots) * (w + 16) + 16, h + 32), (18, 40, 52))
    for i, s in enumerate(shots):
        sheet.paste(s.resize((w, h), Image.LANCZOS), (16 + i * (w + 16), 16))
    sheet.save(f"{out}/overview.png", optimize=True)


if __name__ == "__main__":
    main()

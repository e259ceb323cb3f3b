#!/usr/bin/env python3
"""Checks the machine-readable copyright summary in COPYING.md against the tree: every file
tracked by git falls in a Files group, every group matches a file, no picture, sound or font is left
under the code's licence, and every licence a group
names has its own paragraph. Usage: check_copyright.py [SOURCE_DIR]"""
import fnmatch
import os
import re
import subprocess
import sys


def paragraphs(text):
    block = re.search(r"```text\n(.*?)```", text, re.S)
    if not block:
        sys.exit("copyright: COPYING.md has no ```text block")
    for para in re.split(r"\n\s*\n", block.group(1).strip()):
        fields, key = {}, None
        for line in para.splitlines():
            if line.startswith((" ", "\t")) and key:
                fields[key] += "\n" + line.strip()
            else:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        yield fields


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../..")
    text = open(os.path.join(root, "COPYING.md"), encoding="utf-8").read()
    files = subprocess.run(["git", "ls-files"], cwd=root, check=True, capture_output=True,
                           text=True).stdout.split()
    paras = list(paragraphs(text))
    if "Format" not in paras[0]:
        sys.exit("copyright: the first paragraph has no Format field")
    groups = [p for p in paras if "Files" in p]
    standalone = {p["License"].split("\n")[0] for p in paras if "License" in p and "Files" not in p}
    problems = []
    for g in groups:
        if not g.get("Copyright"):
            problems.append(f"group {g['Files'].split()[0]} has no Copyright")
        for name in re.split(r"\s+(?:and|or)\s+", g.get("License", "").split("\n")[0]):
            if name not in standalone:
                problems.append(f"licence {name!r} of group {g['Files'].split()[0]} has no paragraph")
        for pattern in g["Files"].split():
            if not any(fnmatch.fnmatchcase(f, pattern) for f in files):
                problems.append(f"pattern {pattern} matches no file")
    # In DEP-5 the last group that matches a file is the one that counts.
    unmatched = [f for f in files if not any(fnmatch.fnmatchcase(f, p)
                                             for g in groups for p in g["Files"].split())]
    problems += [f"{f} is in no group" for f in unmatched]
    # Pictures, sounds and fonts are never code: the catch-all MIT group must not be theirs.
    for f in files:
        if f.endswith((".png", ".wav", ".svg", ".ttf")):
            last = [g for g in groups if any(fnmatch.fnmatchcase(f, p) for p in g["Files"].split())]
            if last and last[-1].get("License", "").split("\n")[0] == "MIT":
                problems.append(f"{f} falls under the code's MIT licence")
    for p in problems:
        print("copyright:", p, file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"copyright: {len(files)} files in {len(groups)} groups")


if __name__ == "__main__":
    main()

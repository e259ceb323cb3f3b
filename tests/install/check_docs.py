#!/usr/bin/env python3
"""Keeps the commands in the docs from going stale: in every shell block of README.md, docs/*.md
and web/README.md, each file of the tree a command names exists, each flag given to the game is
one its --help lists, each flag given to a script is one the script reads, each -DFIFTY_ option
is one the build defines; and every script the README names is executable with a shebang. The
commands themselves run in .ci/run. Usage: check_docs.py SOURCE_DIR GAME_BINARY"""
import glob
import os
import re
import subprocess
import sys

TREE = ("tools/", "tests/", "web/", "bench/", "docs/", "app/", "platform/", "shell/", "puzzles/",
        "ads/", "assets/", ".ci/")
MADE = ("web/out",)  # what a documented command makes
SCRIPT = re.compile(r"^(?:\./)?([\w./-]+\.(?:sh|py))$")


def shell_lines(text):
    for block in re.findall(r"```(?:sh|bash|)\n(.*?)```", text, re.S):
        joined = block.replace("\\\n", " ")
        for line in joined.splitlines():
            line = re.sub(r"\s#\s.*$", "", line).strip()
            if line and not line.startswith("#"):
                yield line


def tokens(line):
    # Quoted text is one token and never a path (printf's commands, a JavaScript test).
    return [t for t in re.findall(r"'[^']*'|\"[^\"]*\"|\S+", line) if t[0] not in "'\""]


def main():
    root, binary = sys.argv[1], sys.argv[2]
    help_text = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
    cmake_text = "".join(open(f).read() for pattern in ("CMakeLists.txt", "*.cmake")
                         for f in glob.glob(f"{root}/**/{pattern}", recursive=True)
                         if "/build" not in os.path.relpath(f, root)[:6])
    docs = ["README.md", "web/README.md"] + sorted(
        os.path.relpath(p, root) for p in glob.glob(f"{root}/docs/*.md"))
    problems = []
    for doc in docs:
        for line in shell_lines(open(os.path.join(root, doc), encoding="utf-8").read()):
            words = tokens(line)
            current = None  # the command whose flags these are
            for w in words:
                w = w.rstrip(";")
                if w in ("|", "&&", "||", ";"):
                    current = None
                    continue
                path = w[2:] if w.startswith("./") else w
                if path.startswith(TREE) and not path.startswith(MADE) and not os.path.exists(os.path.join(root, path)):
                    problems.append(f"{doc}: `{line}` names {path}, which is not in the tree")
                # The flags on a line are the first command's: a script's, or the game's.
                if path.endswith("app/fifty") and current is None:
                    current = "game"
                elif SCRIPT.match(w) and os.path.exists(os.path.join(root, path)) and not current:
                    current = path
                elif w.startswith("-DFIFTY_"):
                    name = w[2:].split("=")[0]
                    if name not in cmake_text:
                        problems.append(f"{doc}: `{line}` sets {name}, which the build has not")
                elif w.startswith("--") and current:
                    flag = w.split("=")[0]
                    if current == "game" and not re.search(rf"^\s+{re.escape(flag)}\b", help_text,
                                                           re.M):
                        problems.append(f"{doc}: `{line}`: the game has no {flag}")
                    elif current != "game":
                        source = open(os.path.join(root, current), encoding="utf-8").read()
                        if flag not in source:
                            problems.append(f"{doc}: `{line}`: {current} reads no {flag}")
    readme = open(os.path.join(root, "README.md"), encoding="utf-8").read()
    for name in sorted(set(re.findall(r"(?<![\w/])(?:\./)?((?:[\w-]+/)*[\w-]+\.(?:sh|py))\b",
                                      readme))):
        path = os.path.join(root, name)
        if not os.path.exists(path):
            problems.append(f"README.md names {name}, which is not in the tree")
        elif not os.access(path, os.X_OK) or not open(path, "rb").read(2) == b"#!":
            problems.append(f"README.md names {name}, which is not an executable with a shebang")
    for p in problems:
        print("docs:", p, file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"docs: the commands of {len(docs)} documents name what exists")


if __name__ == "__main__":
    main()

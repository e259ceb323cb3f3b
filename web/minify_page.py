#!/usr/bin/python3
"""Writes a shortened copy of web/index.html: its script through terser (local names, dead
code), its style and markup without comments and indentation. The page is fetched on every
start, and its comments are for whoever reads the source.

    minify_page.py IN OUT
"""

import os
import re
import subprocess
import sys

SCRIPT = re.compile(r"(<script>)(.*?)(</script>)", re.S)
STYLE = re.compile(r"(<style>)(.*?)(</style>)", re.S)


def terser(code: str) -> str:
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    done = subprocess.run(["/usr/bin/node", "/usr/bin/terser", "--compress", "--mangle"],
                          input=code, capture_output=True, text=True, env=env, check=True)
    return done.stdout.strip()


def css(text: str) -> str:
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"\s+", " ", text)
    return re.sub(r"\s*([{};:,>])\s*", r"\1", text).strip()


def page(html: str) -> str:
    html = SCRIPT.sub(lambda m: m.group(1) + terser(m.group(2)) + m.group(3), html)
    html = STYLE.sub(lambda m: m.group(1) + css(m.group(2)) + m.group(3), html)
    return re.sub(r"\n\s*", "\n", html)


def main(argv: list[str]) -> int:
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        html = f.read()
    try:
        short = page(html)
    except (OSError, subprocess.CalledProcessError) as e:
        print(f"minify_page: terser failed ({e}); the page is copied as it is", file=sys.stderr)
        short = html
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(short)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

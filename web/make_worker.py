#!/usr/bin/python3
"""Writes OUT/sw.js: the service worker for the build in OUT, its cache named by a hash of
every file the page loads, so that an old page never runs with a new fifty.wasm.

    make_worker.py OUT
"""

import hashlib
import json
import os
import subprocess
import sys

# What index.html loads, the manifest's icons included.
FILES = ["index.html", "fifty.js", "fifty.wasm", "fifty.data", "manifest.webmanifest",
         "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-192.png"]
TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sw.js")


def build_hash(out: str) -> str:
    digest = hashlib.sha256()
    for name in FILES:
        with open(os.path.join(out, name), "rb") as f:
            data = f.read()
        digest.update(f"{name} {len(data)}\n".encode())
        digest.update(data)
    return digest.hexdigest()[:16]


def write_worker(out: str) -> str:
    """Writes out/sw.js for the files in out; returns the build's hash."""
    build = build_hash(out)
    with open(TEMPLATE, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@BUILD@", build).replace("@FILES@", json.dumps(FILES))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(shorten(text))
    return build


def shorten(code: str) -> str:
    """The worker through terser where it is installed (web/build.sh installs it)."""
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    try:
        return subprocess.run(["/usr/bin/node", "/usr/bin/terser", "--compress", "--mangle"],
                              input=code, capture_output=True, text=True, env=env,
                              check=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        print(f"make_worker: terser failed ({e}); sw.js is written as it is", file=sys.stderr)
        return code


def main(argv: list[str]) -> int:
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        print(write_worker(argv[1]))
    except OSError as e:
        print(f"make_worker: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Checks that every function of the linked game that catches an exception is in the list the
browser build allows to catch (web/catching.txt).

emcc's JS-based exceptions make every call that may throw go through JS, in every function
that could see one; catching only where the game catches keeps that cost out of the rest
(32 KB of gzip). The list names functions as the optimiser leaves them (after inlining), so it
is read from the link's own optimised IR (wasm-ld --save-temps):

    check_catching.py --ir build-web/app/fifty.wasm.0.5.precodegen.bc --allowed web/catching.txt

A function missing from the list would let its exception end the game: the build stops and
prints the names to add.
"""
from __future__ import annotations

import argparse
import re
import subprocess
import sys

DEFINE = re.compile(r'^define [^@]*@("[^"]+"|[^"( ]+)\(')
# A typed catch clause; `catch ptr null` (catch-all) is what noexcept functions and coroutine
# bodies use to call std::terminate, which ends the game in either case.
TYPED_CATCH = re.compile(r"^\s+catch (?!(?:ptr|i8\*) null\b)")


def catching_functions(ir: str) -> set[str]:
    found, current = set(), None
    for line in ir.splitlines():
        m = DEFINE.match(line)
        if m:
            current = m.group(1).strip('"')
        elif current and TYPED_CATCH.match(line):
            found.add(current)
    return found


def read_allowed(path: str) -> set[str]:
    with open(path, encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--ir", required=True, help="the link's optimised bitcode")
    parser.add_argument("--allowed", required=True)
    parser.add_argument("--llvm-dis", default="llvm-dis")
    args = parser.parse_args()
    ir = subprocess.run([args.llvm_dis, args.ir, "-o", "-"], check=True, capture_output=True,
                        text=True).stdout
    catching = catching_functions(ir)
    if not catching:
        print(f"check_catching: no catching function found in {args.ir}", file=sys.stderr)
        return 1
    missing = sorted(catching - read_allowed(args.allowed))
    if missing:
        print(f"check_catching: these functions catch but are not in {args.allowed}; "
              "add them (one a line):", file=sys.stderr)
        for name in missing:
            print(name, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

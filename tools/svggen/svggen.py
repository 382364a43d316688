#!/usr/bin/env python3
"""Writes every SVG under assets/ (run from anywhere: python3 tools/svggen/svggen.py).

The SVGs are the committed artefacts; this script only saves typing the repetitive ones.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import flapwing  # noqa: E402
import rasters  # noqa: E402
import rotorace  # noqa: E402
import rotorace_enemies  # noqa: E402
import skyhop  # noqa: E402
import ui  # noqa: E402

MODULES = [rasters, flapwing, skyhop, ui, rotorace, rotorace_enemies]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    only = sys.argv[1:]
    for module in MODULES:
        for rel, doc in module.build():
            if only and not any(o in rel for o in only):
                continue
            doc.save(root, rel)
            print(rel)


if __name__ == "__main__":
    main()

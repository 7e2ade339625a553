#!/usr/bin/env python3
"""Writes a copy of the shipped level with its tile layers repeated, for measuring larger maps.

    bench/bigmap.py ACROSS DOWN OUT.tmj

Every tile layer is repeated ACROSS times to the right and DOWN times downwards; the objects
stay once, in the top-left copy, so the benchmark's scripted round plays as on the shipped
level. The tilesets' images are named by their absolute paths, so OUT may be written anywhere.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL = os.path.join(HERE, "..", "Engine", "Assets", "Tiled", "game.tmj")


def main(argv):
    if len(argv) != 4 or not argv[1].isdigit() or not argv[2].isdigit() or "0" in (argv[1], argv[2]):
        sys.stderr.write("usage: bigmap.py ACROSS DOWN OUT.tmj\n")
        return 2
    across, down = int(argv[1]), int(argv[2])
    with open(LEVEL, encoding="utf-8") as source:
        level = json.load(source)
    folder = os.path.dirname(os.path.abspath(LEVEL))
    for tileset in level["tilesets"]:
        tileset["image"] = os.path.normpath(os.path.join(folder, tileset["image"]))

    width, height = level["width"], level["height"]
    for entry in level["layers"]:
        if entry["type"] != "tilelayer":
            continue
        rows = [entry["data"][row * width:(row + 1) * width] for row in range(height)]
        entry["data"] = [tile for _ in range(down) for row in rows for tile in row * across]
        entry["width"], entry["height"] = width * across, height * down
    level["width"], level["height"] = width * across, height * down
    with open(argv[3], "w", encoding="utf-8") as out:
        json.dump(level, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

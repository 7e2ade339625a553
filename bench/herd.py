#!/usr/bin/env python3
"""Writes a copy of the shipped level with COUNT cows, for measuring what each object costs.

    bench/herd.py COUNT OUT.tmj

The cows stand on the walkable cells of the shipped cows' pen, in turn, so every one starts
where a cow may and finds the plants as the shipped cows do; the level checker passes it. The
tilesets' images are named by their absolute paths, so OUT may be written anywhere.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL = os.path.join(HERE, "..", "Engine", "Assets", "Tiled", "game.tmj")
COW_TEXTURE = "../Engine/Assets/Characters/Cow.png"
CELL = 16
# The pen the shipped cows wait in, in world pixels: inside its fences, clear of the barn.
PEN = (592, 200, 848, 336)


def layer(level, name):
    return next(entry for entry in level["layers"] if entry["name"] == name)


def walkable_cells(level):
    """The pen's cells the walk grid lets a cow stand on, as the cell of a cow's corner names them."""
    width = level["width"]
    ground, cows, collider = (layer(level, name)["data"] for name in ("Ground", "Cows", "Collider"))
    cells = []
    for y in range(PEN[1], PEN[3], CELL):
        for x in range(PEN[0], PEN[2], CELL):
            # A cow's cell is one row and one column past the tile under its corner.
            index = (y // CELL + 1) * width + (x // CELL + 1)
            if ground[index] and not cows[index] and not collider[index]:
                cells.append((x, y))
    return cells


def main(argv):
    if len(argv) != 3 or not argv[1].isdigit():
        sys.stderr.write("usage: herd.py COUNT OUT.tmj\n")
        return 2
    count = int(argv[1])
    with open(LEVEL, encoding="utf-8") as source:
        level = json.load(source)
    folder = os.path.dirname(os.path.abspath(LEVEL))
    for tileset in level["tilesets"]:
        tileset["image"] = os.path.normpath(os.path.join(folder, tileset["image"]))

    objects = layer(level, "Objects")["objects"]
    kept = [entry for entry in objects if entry.get("type") != "Cow"]
    cells = walkable_cells(level)
    next_id = max(entry["id"] for entry in objects) + 1
    herd = []
    for number in range(count):
        x, y = cells[number % len(cells)]
        herd.append({"id": next_id + number, "name": "Cow%d" % (number + 1), "type": "Cow", "x": x, "y": y,
                     "width": 32, "height": 32, "rotation": 0, "visible": True,
                     "properties": [{"name": "Texture", "type": "string", "value": COW_TEXTURE}]})
    layer(level, "Objects")["objects"] = kept + herd
    level["nextobjectid"] = next_id + count
    with open(argv[2], "w", encoding="utf-8") as out:
        json.dump(level, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Writes the fuzzers' seed inputs into fuzz/corpus/. The shipped level and
the test MP3 are added by scripts/fuzz.sh as it runs, so they stay current."""
import base64
import gzip
import json
import os
import struct
import subprocess
import zlib

here = os.path.dirname(os.path.abspath(__file__))


def write(folder, name, data):
    path = os.path.join(here, "corpus", folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode())


def packed(ids):
    return struct.pack("<%dI" % len(ids), *ids)


def zstd(data):
    return subprocess.run(["zstd", "-q", "-c", "-19"], input=data, capture_output=True, check=True).stdout


def encoded(ids, compression):
    raw = packed(ids)
    if compression == "zlib":
        raw = zlib.compress(raw)
    elif compression == "gzip":
        raw = gzip.compress(raw)
    elif compression == "zstd":
        raw = zstd(raw)
    layer = {"encoding": "base64", "data": base64.b64encode(raw).decode()}
    if compression:
        layer["compression"] = compression
    return layer


def tile_layer(name, width, height, ids, compression=None, csv=False):
    layer = {"type": "tilelayer", "name": name, "width": width, "height": height, "x": 0, "y": 0,
             "opacity": 1, "visible": True}
    layer.update({"data": ids} if csv else encoded(ids, compression))
    return layer


def prop(name, value, kind="string"):
    return {"name": name, "type": kind, "value": value}


def obj(oid, name, kind, x, y, w, h, props=()):
    return {"id": oid, "name": name, "type": kind, "x": x, "y": y, "width": w, "height": h,
            "rotation": 0, "visible": True, "properties": list(props)}


def shipped_like_level():
    size = 60
    ground = [1 + (i % 7) for i in range(size * size)]
    border = [5 if r in (0, size - 1) or c in (0, size - 1) else 0 for r in range(size) for c in range(size)]
    cows = [9 if 20 <= r < 24 and 40 <= c < 44 else 0 for r in range(size) for c in range(size)]
    objects = [
        obj(1, "Player", "Player", 300.5, 320.25, 32, 32, [prop("Texture", "../Engine/Assets/Farmer.png")]),
        obj(2, "Bed1", "Patch", 160, 160, 96, 64,
            [prop("Texture", "../Engine/Assets/Plant.png"), prop("Type", "Thornpop")]),
        obj(3, "Bed2", "Patch", 480, 160, 96, 64,
            [prop("Texture", "../Engine/Assets/Plant.png"), prop("Type", "Bellweed")]),
        obj(4, "Bed3", "Patch", 160, 560, 96, 64,
            [prop("Texture", "../Engine/Assets/Plant.png"), prop("Type", "Sunroot")]),
        obj(5, "Cow1", "Cow", 680, 340, 32, 32, [prop("Texture", "../Engine/Assets/Cow.png")]),
        obj(6, "Cow2", "Cow", 700, 380, 32, 32, [prop("Texture", "../Engine/Assets/Cow.png")]),
        obj(7, "WallTop", "Collider", 0, 0, 960, 16),
        obj(8, "WallLeft", "Collider", 0, 0, 16, 960),
        obj(9, "Trigger", "Collider", 400, 700, 48, 48),
    ]
    return {"type": "map", "version": "1.10", "orientation": "orthogonal", "renderorder": "right-down",
            "infinite": False, "width": size, "height": size, "tilewidth": 16, "tileheight": 16,
            "layers": [tile_layer("Ground", size, size, ground, csv=True),
                       tile_layer("Cows", size, size, cows, "zlib"),
                       tile_layer("Collider", size, size, border, "gzip"),
                       {"type": "objectgroup", "name": "Objects", "draworder": "topdown", "objects": objects}],
            "tilesets": [{"name": "tiles", "image": "tiles.png", "firstgid": 1, "tilecount": 64,
                          "tilewidth": 16, "tileheight": 16, "columns": 8, "margin": 0, "spacing": 0,
                          "imagewidth": 128, "imageheight": 128},
                         {"firstgid": 65, "source": "tiles.tsj"}]}


def odd_level():
    flips = [1, 0x80000002, 0x40000003, 0x20000004, 0, 70, 200, 0x10000001, 2, 3, 0, 1]
    objects = [
        {"id": 1, "name": "Player", "class": "Player", "x": 10.75, "y": -4.5, "width": 0, "height": 0,
         "properties": [prop("Texture", "../Engine/Assets/Farmer.png")]},
        obj(2, "Empty", "Patch", 40, 40, 0, 0, [prop("Type", "Odd"), prop("Texture", 5, "int")]),
        obj(3, "Lost", "Cow", 1e6, -1e6, -8, -8, [prop("Texture", "missing.png"), prop("Other", "x", "file")]),
        {"id": 4, "name": "Templated", "template": "thing.tx", "x": 1, "y": 2},
        obj(5, "Trigger", "Collider", 0, 0, 16, 16),
    ]
    return {"type": "map", "orientation": "isometric", "infinite": False, "width": 4, "height": 3,
            "tilewidth": 16, "tileheight": 16,
            "layers": [tile_layer("Ground", 4, 3, flips),
                       tile_layer("Ground", 4, 3, [1] * 12, "zstd"),
                       {"type": "imagelayer", "name": "Sky", "image": "sky.png"},
                       {"type": "group", "name": "Group", "layers": [tile_layer("Inner", 1, 1, [1], csv=True)]},
                       {"type": "objectgroup", "name": "Things", "objects": objects}],
            "tilesets": [{"name": "tiles", "image": "tiles.png", "firstgid": 1, "tilecount": 0},
                         {"name": "tiles", "image": "props.png", "firstgid": 1, "tilecount": 100},
                         {"name": "collection", "firstgid": 200, "tilecount": 4}]}


def templated_level():
    """Objects from the templates the fuzz targets keep beside the map: whole, overridden, and ones
    the game cannot use (XML, broken, missing), with file properties of both the map and a template."""
    objects = [
        {"id": 1, "template": "cow.tj", "x": 32, "y": 48},
        {"id": 2, "template": "cow.tj", "name": "Cow2", "type": "Cow", "x": 64.5, "y": 48, "width": 16,
         "properties": [prop("Texture", "own.png"), prop("Sheet", "art/own.png", "file")]},
        {"id": 3, "template": "templates/patch.tj", "name": "Bed", "x": 96, "y": 96},
        {"id": 4, "template": "thing.tx", "name": "Xml", "x": 1, "y": 2},
        {"id": 5, "template": "broken.tj", "name": "Broken", "x": 3, "y": 4},
        {"id": 6, "template": "../nowhere/gone.tj", "name": "Gone", "x": 5, "y": 6},
        obj(7, "Rock", "Collider", 0, 0, 16, 16, [prop("Sheet", "/abs/rock.png", "file")]),
    ]
    return {"type": "map", "orientation": "orthogonal", "infinite": False, "width": 2, "height": 2,
            "tilewidth": 16, "tileheight": 16,
            "layers": [tile_layer("Ground", 2, 2, [1, 1, 1, 1], csv=True),
                       {"type": "objectgroup", "name": "Objects", "objects": objects}],
            "tilesets": [{"name": "tiles", "image": "tiles.png", "firstgid": 1, "tilecount": 4}]}


def mp3(name, seconds, rate, channels, *lame_options):
    """A short tone through lame: the MPEG versions, channel modes and headers the reader must take."""
    tone = subprocess.run(["sox", "-n", "-t", "wav", "-r", str(rate), "-c", str(channels), "-b", "16", "-",
                           "synth", str(seconds), "sine", "440"], capture_output=True, check=True).stdout
    data = subprocess.run(["lame", "--quiet", *lame_options, "-", "-"], input=tone, capture_output=True,
                          check=True).stdout
    write("mp3", name, data)


def main():
    write("maps", "level.tmj", json.dumps(shipped_like_level()))
    write("maps", "odd.tmj", json.dumps(odd_level()))
    write("maps", "templated.tmj", json.dumps(templated_level()))
    write("maps", "empty-map.tmj", '{"type":"map","width":0,"height":0,"layers":[],"tilesets":[]}')

    tiles = packed([1 + i % 5 for i in range(3600)])
    for kind, stream in ((0, tiles), (1, zlib.compress(tiles)), (2, gzip.compress(tiles)), (3, zstd(tiles))):
        write("inflate", "layer-%d" % kind, bytes([kind]) + struct.pack("<I", len(tiles))[:3] + stream)
    write("inflate", "short-zlib", bytes([1, 16, 0, 0]) + zlib.compress(b"\x01\x00\x00\x00" * 4))

    write("base64", "padded", base64.b64encode(tiles[:40]))
    write("base64", "unpadded", base64.b64encode(b"ab").rstrip(b"="))
    write("base64", "wrapped", base64.encodebytes(tiles[:200]))

    mp3("mpeg25-mono.mp3", 0.3, 8000, 1, "-b", "8")
    mp3("mpeg2-vbr.mp3", 0.3, 22050, 1, "-V", "9")
    mp3("mpeg1-joint-stereo-tagged.mp3", 0.2, 44100, 2, "-b", "64", "--add-id3v2", "--tt", "seed")
    mp3("mpeg1-no-lame-header.mp3", 0.2, 48000, 2, "-b", "32", "-t")


main()

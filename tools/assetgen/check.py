"""Checks the written assets: sheet sizes and the level's playability.

Returns a list of problems; empty means all is well.
"""
import json
import os
from collections import deque

import numpy as np
from PIL import Image

from icons import SIZES as ICON_SIZES

N = 60
TS = 16

SIZES = {
    'CatpawMouseScale.png': (32, 32),
    'Startscreen.png': (1920, 1080),
    'Endscreen.png': (1920, 1080),
    'Play.png': (420, 180),
    'Options.png': (420, 180),
    'Exit.png': (420, 180),
    'Thornpop/Sanity.png': (16, 80),
    'Thornpop/WaterIcon.png': (16, 80),
    'Thornpop/HeartIcon.png': (16, 80),
    'Characters/Farmer.png': (256, 768),
    'Characters/Cow.png': (256, 512),
    'Icons/peaflare-64.png': (64, 64),
}
PLANT_SHEET = (224, 416)


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check_images(root):
    out = []
    for rel, size in SIZES.items():
        path = os.path.join(root, rel)
        if not os.path.exists(path):
            out.append('missing ' + rel)
            continue
        with Image.open(path) as im:
            if im.size != size:
                out.append('%s is %dx%d, expected %dx%d' % ((rel,) + im.size + size))
            if rel == 'CatpawMouseScale.png':
                rgba = im.convert('RGBA')
                if rgba.getpixel((0, 0))[3] == 0:
                    out.append('cursor tip (0, 0) is transparent')
    for rel in os.listdir(os.path.join(root, 'Thornpop')):
        if rel.endswith('.png') and rel not in ('Sanity.png', 'WaterIcon.png', 'HeartIcon.png'):
            with Image.open(os.path.join(root, 'Thornpop', rel)) as im:
                if im.size != PLANT_SHEET:
                    out.append('Thornpop/%s is %dx%d' % ((rel,) + im.size))
    # the start screen's signs, top to bottom, as the game places them
    tops = (('Play.png', 330), ('Options.png', 530), ('Exit.png', 730))
    for (upper, top), (lower, below) in zip(tops, tops[1:]):
        if top + SIZES[upper][1] > below:
            out.append('%s and %s overlap' % (upper[:-4], lower[:-4]))
    return out


def check_icons(root):
    """The desktop's icons: one square PNG for each size, and the SVG."""
    out = []
    for n in ICON_SIZES:
        path = os.path.join(root, 'peaflare-%d.png' % n)
        if not os.path.exists(path):
            out.append('missing icon ' + path)
            continue
        with Image.open(path) as im:
            if im.size != (n, n):
                out.append('%s is %dx%d' % ((path,) + im.size))
    if not os.path.exists(os.path.join(root, 'peaflare.svg')):
        out.append('missing icon peaflare.svg')
    return out


def cell_of(x, y):
    return int(int(y) / TS) + 1, int(int(x) / TS) + 1


def check_levels(root, layouts):
    out = []
    for layout in layouts:
        out += ['%s: %s' % (layout.file, p) for p in check_level(root, layout)]
    return out


def check_level(root, layout):
    out = []
    path = os.path.join(root, 'Tiled', layout.file)
    with open(path) as f:
        m = json.load(f)
    if (m.get('width'), m.get('height'), m.get('tilewidth'), m.get('tileheight')) != (N, N, TS, TS):
        out.append('map must be 60 x 60 tiles of 16 px')
    ranges = []
    for ts in m['tilesets']:
        img = os.path.join(root, 'Tiled', ts['image'])
        with Image.open(img) as im:
            if im.size != (ts['imagewidth'], ts['imageheight']):
                out.append('tileset %s size differs from its image' % ts['name'])
            if im.size[0] % TS or im.size[1] % TS:
                out.append('tileset %s is not a whole number of tiles' % ts['name'])
        if ts['tilecount'] != (ts['imagewidth'] // TS) * (ts['imageheight'] // TS):
            out.append('tileset %s tilecount' % ts['name'])
        ranges.append((ts['firstgid'], ts['firstgid'] + ts['tilecount'] - 1))
    layers = {}
    for layer in m['layers']:
        layers.setdefault(layer['name'], layer)
        if layer['type'] == 'tilelayer':
            if len(layer['data']) != N * N:
                out.append('layer %s has %d entries' % (layer['name'], len(layer['data'])))
            for g in layer['data']:
                if g and not any(a <= g <= b for a, b in ranges):
                    out.append('layer %s has tile id %d outside every tileset' % (layer['name'], g))
                    break
    for name in ('Ground', 'Cows', 'Collider', 'Objects'):
        if name not in layers:
            out.append('missing layer ' + name)
    if out:
        return out
    grid = [[1 if (layers['Ground']['data'][r * N + c] and not layers['Cows']['data'][r * N + c]
                   and not layers['Collider']['data'][r * N + c]) else 0 for c in range(N)] for r in range(N)]
    objs = layers['Objects']['objects']
    if not objs or objs[0]['name'] != 'Player' or objs[0]['type'] != 'Player':
        out.append('the first object must be the Player')
    ids = ['map']
    patches, cows, solids, triggers = [], [], [], []
    for o in objs:
        for p in o.get('properties', []):
            if p['type'] != 'string':
                out.append('%s: property %s is not a string' % (o['name'], p['name']))
        props = {p['name']: p['value'] for p in o.get('properties', [])}
        ids.append(o['name'])
        rect = (int(o['x']), int(o['y']), int(o['width']), int(o['height']))
        if o['type'] in ('Player', 'Cow', 'Patch'):
            tex = props.get('Texture', '')
            if not tex.startswith('../Engine/Assets/') or not os.path.exists(
                    os.path.join(root, tex[len('../Engine/Assets/'):])):
                out.append('%s: texture %r not found' % (o['name'], tex))
        if o['type'] == 'Patch':
            patches.append((o['name'], props.get('Type', ''), rect))
            ids += ['%s%d' % (props.get('Type', ''), i) for i in range(4)]
        elif o['type'] == 'Cow':
            cows.append((o['name'], rect))
        elif o['type'] == 'Collider':
            (triggers if o['name'] == 'Trigger' else solids).append((o['name'], rect))
    dup = {i for i in ids if ids.count(i) > 1}
    if dup:
        out.append('object ids used twice: ' + ', '.join(sorted(dup)))
    if len(patches) != len(layout.patches) or len({t for _, t, _ in patches}) != len(patches):
        out.append('need %d patches with distinct Type' % len(layout.patches))
    if 4 * len(patches) < 12:
        out.append('fewer than 12 plants')
    if len(cows) != len(layout.cows):
        out.append('need %d cows' % len(layout.cows))
    if len(triggers) != 1:
        out.append('need exactly one Trigger')
    for i in range(len(solids)):
        for j in range(i + 1, len(solids)):
            if overlaps(solids[i][1], solids[j][1]):
                out.append('colliders %s and %s overlap' % (solids[i][0], solids[j][0]))
    for name, rect in triggers:
        for sname, srect in solids:
            if overlaps(rect, srect):
                out.append('Trigger overlaps %s' % sname)
    out += _check_cows(grid, cows, patches)
    out += _check_player(objs[0], solids, triggers, patches)
    return out


def plant_cells(rect):
    """Every walk-grid cell a plant of this patch can stand in: its centre
    anywhere in the patch, its position 16 px up and left of the centre."""
    x, y, w, h = rect
    cells = set()
    for cy in range(y, y + h + 1):
        for cx in range(x, x + w + 1):
            cells.add(cell_of(cx - 16, cy - 16))
    return cells


def _check_cows(grid, cows, patches):
    out = []
    for name, rect in cows:
        start = cell_of(rect[0], rect[1])
        seen = {start}
        q = deque([start])
        while q:
            r, c = q.popleft()
            for dr, dc in ((0, 1), (1, 0), (0, -1), (-1, 0)):
                nr, nc = r + dr, c + dc
                if 0 <= nr < N and 0 <= nc < N and grid[nr][nc] == 1 and (nr, nc) not in seen:
                    seen.add((nr, nc))
                    q.append((nr, nc))
        for pname, _, prect in patches:
            for cell in plant_cells(prect):
                if not (0 <= cell[0] < N and 0 <= cell[1] < N) or grid[cell[0]][cell[1]] != 1:
                    out.append('%s: plant cell %s is not walkable' % (pname, cell))
                    break
                if cell not in seen:
                    out.append('%s cannot reach %s at cell %s' % (name, pname, cell))
                    break
    return out


def _check_player(player, solids, triggers, patches):
    out = []
    size = N * TS
    occ = np.zeros((size + 1, size + 1), dtype=np.int32)
    for _, (x, y, w, h) in solids:
        occ[max(0, y):max(0, y + h), max(0, x):max(0, x + w)] = 1
    ii = np.zeros((size + 1, size + 1), dtype=np.int64)
    ii[1:, 1:] = occ[:size, :size].cumsum(0).cumsum(1)
    B = 16
    free = ii[B:, B:] - ii[:-B, B:] - ii[B:, :-B] + ii[:-B, :-B] == 0
    step = 2
    sx, sy = int(player['x']) + 10, int(player['y']) + 10
    if not free[sy, sx]:
        return ['the player starts inside a collider']
    seen = np.zeros_like(free)
    seen[sy, sx] = True
    q = deque([(sx, sy)])
    lim = free.shape[0]
    while q:
        x, y = q.popleft()
        for dx, dy in ((step, 0), (-step, 0), (0, step), (0, -step)):
            nx, ny = x + dx, y + dy
            if 0 <= nx < lim and 0 <= ny < lim and free[ny, nx] and not seen[ny, nx]:
                seen[ny, nx] = True
                q.append((nx, ny))
    ys, xs = np.nonzero(seen)
    if xs.min() < 64 or ys.min() < 64 or xs.max() > size - 64 or ys.max() > size - 64:
        out.append('the farmer can walk out of the garden')
    for _, (x, y, w, h) in triggers:
        hit = (xs < x + w) & (xs + B > x) & (ys < y + h) & (ys + B > y)
        if not hit.any():
            out.append('the farmer cannot reach the Trigger')
    px, py = xs - 10, ys - 10
    for name, _, (x, y, w, h) in patches:
        nx = np.clip(px, x - 16, x + w - 16)
        ny = np.clip(py, y - 16, y + h - 16)
        if not (((px - nx) ** 2 + (py - ny) ** 2) < 1024).any():
            out.append('the farmer cannot reach %s' % name)
    return out

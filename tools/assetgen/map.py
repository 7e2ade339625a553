"""The level: a fenced farm garden in a forest clearing, written as a Tiled
1.8 JSON map, with the checks that keep it playable."""
import json
import math
import random
from collections import deque

import tiles
from canvas import Canvas

N = 60
TS = 16
LAYERS = ('Ground', 'Cows', 'Collider', 'Decor', 'Objects', 'Treetops')
TILE_LAYERS = ('Ground', 'Cows', 'Collider', 'Decor', 'Treetops')

PLANT_TEXTURE = '../Engine/Assets/Thornpop/%s.png'
PATCH_W, PATCH_H = 6, 4


class Layout:
    """What one level places where; every level is the same fenced garden in the same forest,
    and only its beds, water, paths, cows and props move. The defaults are the shipped level."""
    file = 'game.tmj'
    title = 'The Pond Garden'
    description = 'Six beds ring the pond and two cows graze by the barn.'
    # name, plant kind, tile column, tile row (top-left of the 6 x 4 bed area); six beds ring the
    # pond, none more than a short walk from the dock, so the can's trips stay short while the
    # work presses from the first minute, and the end takes thirteen losses, not a bed and one
    patches = [
        ('Patch1', 'Pea', 14, 21),
        ('Patch2', 'Rose', 28, 21),
        ('Patch3', 'Pumpkin', 15, 34),
        ('Patch4', 'Thistle', 39, 33),
        ('Patch5', 'Bluebell', 27, 47),
        ('Patch6', 'Marigold', 40, 45),
    ]
    cows = [('Cow1', 39, 15), ('Cow2', 48, 17)]
    player_start = (456, 440)
    fence_outer = (6, 53)
    pasture = dict(col=36, row=21, gate=(43, 45))
    barn_at = (41, 7)
    pond = dict(row=40.0, col=30.0, rr=4.6, rc=6.6)
    dock_at = (29, 34)
    # column0, row0, column1, row1 of each path, on the corner grid
    paths = [
        (7, 28, 53, 30),      # the long east-west path
        (23, 8, 25, 28),      # north between the first two beds
        (43, 19, 46, 28),     # up through the pasture gate
        (29, 30, 31, 34),     # down to the pond's dock
    ]
    trees = [('oak', 7, 7), ('apple', 31, 7), ('pine', 8, 13), ('oak', 7, 20), ('apple', 7, 31),
             ('pine', 12, 40), ('oak', 48, 22), ('apple', 37, 22), ('pine', 50, 34), ('oak', 20, 49),
             ('apple', 48, 40), ('pine', 9, 44)]
    small = [('bush', 18, 8), ('berrybush', 8, 26), ('bluebush', 41, 26), ('rock', 11, 18),
             ('mossrock', 51, 33), ('bush', 24, 50), ('berrybush', 40, 51), ('rock', 10, 36),
             ('hay', 38, 9), ('hay', 39, 9), ('hay', 51, 11), ('bush', 28, 9), ('rock', 52, 48),
             ('mossrock', 23, 47), ('bluebush', 12, 51), ('hay', 38, 18)]
    boulders = [(15, 44), (15, 8)]
    trough = (48, 13)
    # flower beds the cows keep out of: column, row, width, height
    flower_beds = [(33, 26, 3, 1), (11, 32, 3, 1), (32, 31, 4, 1), (23, 31, 4, 1),
                   (17, 16, 2, 2), (40, 24, 2, 1), (47, 31, 4, 1)]
    sign = (27, 26)
    pond_decor = [('lily', 27, 38), ('lily', 33, 41), ('lily', 28, 42), ('reeds', 25, 38),
                  ('reeds', 35, 40), ('lily', 34, 38), ('reeds', 32, 44)]
    # how full each bed's plants start, in percent of the full start: bed name -> (water, heart);
    # a bed not named starts full, and the map then names no start for it
    starts = {}
    # the share of the game's drain rates the plants use, in percent; None names no pace (100)
    pace = None
    # the medal times in whole seconds, bronze < silver < gold; None names none
    medals = None

    def __init__(self, **changes):
        for key, value in changes.items():
            if not hasattr(Layout, key):
                raise AttributeError(key)
            setattr(self, key, value)


class Level:
    def __init__(self, layout=None):
        self.L = layout or Layout()
        self.terrain_img, self.tidx = tiles.terrain_sheet()
        self.props_img, self.pidx = tiles.props_sheet()
        self.terrain_count = (self.terrain_img.w // TS) * (self.terrain_img.h // TS)
        self.props_first = 1 + self.terrain_count
        self.layers = {name: [[0] * N for _ in range(N)] for name in TILE_LAYERS}
        self.objects = []
        self.busy = [[None] * N for _ in range(N)]
        self.clashes = []
        self.build()

    # -- tile ids
    def t(self, name):
        return 1 + self.tidx[name]

    def p(self, name, dx=0, dy=0):
        n = self.pidx[name] + dy * 16 + dx
        return self.props_first + n

    def set(self, layer, r, c, gid):
        if 0 <= r < N and 0 <= c < N:
            self.layers[layer][r][c] = gid

    def claim(self, r, c, what):
        if self.busy[r][c] is not None:
            self.clashes.append((r, c, what, self.busy[r][c]))
        self.busy[r][c] = what

    def prop(self, layer, name, c, r, claim=True):
        tw, th = self.pidx[name + ':size']
        for dy in range(th):
            for dx in range(tw):
                self.set(layer, r + dy, c + dx, self.p(name, dx, dy))
                if claim:
                    self.claim(r + dy, c + dx, name)

    # -- layout
    def build(self):
        rnd = random.Random(2024)
        self.vert = {k: [[False] * (N + 1) for _ in range(N + 1)] for k in tiles.TERRAIN_KINDS}
        self._forest(rnd)
        self._paths()
        self._soil()
        self._pond()
        self._ground(rnd)
        self._fences()
        self._props()
        self._decor(rnd)
        self._objects()

    def _forest(self, rnd):
        depth = [4 + (1 if rnd.random() < 0.45 else 0) for _ in range(4 * (N + 1))]
        for r in range(N + 1):
            for c in range(N + 1):
                d = min(r, c, N - r, N - c)
                k = (r * 7 + c * 13) % len(depth)
                if d <= depth[k]:
                    self.vert['forest'][r][c] = True

    def _vrect(self, kind, c0, r0, c1, r1):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.vert[kind][r][c] = True

    def _paths(self):
        for rect in self.L.paths:
            self._vrect('path', *rect)

    def _soil(self):
        for _, _, c, r in self.L.patches:
            self._vrect('soil', c - 1, r - 1, c + PATCH_W + 1, r + PATCH_H + 1)

    def _pond(self):
        for r in range(N + 1):
            for c in range(N + 1):
                dr = (r - self.L.pond['row']) / self.L.pond['rr']
                dc = (c - self.L.pond['col']) / self.L.pond['rc']
                wob = 0.08 * math.sin(c * 1.3) + 0.06 * math.cos(r * 1.7)
                if dr * dr + dc * dc <= 1.0 + wob:
                    self.vert['water'][r][c] = True

    def corner_mask(self, kind, r, c):
        v = self.vert[kind]
        return ((1 if v[r][c] else 0) | (2 if v[r][c + 1] else 0) |
                (4 if v[r + 1][c] else 0) | (8 if v[r + 1][c + 1] else 0))

    def _ground(self, rnd):
        for r in range(N):
            for c in range(N):
                roll = rnd.random()
                g = 'grass0' if roll < 0.55 else ('grass1' if roll < 0.7 else 'grass%d' % (2 + int((roll - 0.7) / 0.3 * 6)))
                self.set('Ground', r, c, self.t(g))
                kinds = [k for k in ('path', 'soil') if self.corner_mask(k, r, c)]
                assert len(kinds) <= 1, (r, c, kinds)
                for kind in kinds:
                    m = self.corner_mask(kind, r, c)
                    name = '%s%d' % (kind, m)
                    if m == 15 and roll < 0.3:
                        name = '%s15_%d' % (kind, 1 + int(roll / 0.15))
                    self.set('Ground', r, c, self.t(name))
                for kind in ('water', 'forest'):
                    m = self.corner_mask(kind, r, c)
                    if m:
                        name = '%s%d' % (kind, m)
                        if kind == 'forest':
                            name += 'q%d' % ((r % 2) * 2 + c % 2)
                        elif m == 15 and roll < 0.3:
                            name = '%s15_%d' % (kind, 1 + int(roll / 0.15))
                        self.set('Collider', r, c, self.t(name))
                        self.claim(r, c, kind)

    def _fence_cells(self):
        lo, hi = self.L.fence_outer
        cells = set()
        for i in range(lo, hi + 1):
            cells |= {(lo, i), (hi, i), (i, lo), (i, hi)}
        pc, pr = self.L.pasture['col'], self.L.pasture['row']
        g0, g1 = self.L.pasture['gate']
        for c in range(pc, hi + 1):
            if not g0 <= c <= g1:
                cells.add((pr, c))
        for r in range(lo, pr + 1):
            cells.add((r, pc))
        return cells

    def _fences(self):
        cells = self._fence_cells()
        self.fence = cells
        for (r, c) in cells:
            m = ((1 if (r - 1, c) in cells else 0) | (2 if (r, c + 1) in cells else 0) |
                 (4 if (r + 1, c) in cells else 0) | (8 if (r, c - 1) in cells else 0))
            self.set('Collider', r, c, self.p('fence%d' % m))
            self.claim(r, c, 'fence')

    def _props(self):
        self.solid = []
        bc, br = self.L.barn_at
        self.prop('Collider', 'barn', bc, br)
        self.solid.append(('Barn', (bc * TS + 2, br * TS, 92, 78)))
        for i, (kind, c, r) in enumerate(self.L.trees):
            # canopy over everything, the trunk blocks, its shadow is decoration
            for dy in range(3):
                for dx in range(3):
                    self.set('Treetops', r + dy, c + dx, self.p(kind, dx, dy))
            self.set('Decor', r + 3, c, self.p(kind, 0, 3))
            self.set('Collider', r + 3, c + 1, self.p(kind, 1, 3))
            self.set('Decor', r + 3, c + 2, self.p(kind, 2, 3))
            for dy in range(4):
                for dx in range(3):
                    self.claim(r + dy, c + dx, 'tree')
            self.solid.append(('Tree%02d' % (i + 1), ((c + 1) * TS + 3, (r + 3) * TS, 10, 10)))
        for i, (name, c, r) in enumerate(self.L.small):
            self.prop('Collider', name, c, r)
            self.solid.append(('%s%02d' % (name.capitalize(), i + 1), (c * TS + 2, r * TS + 4, 12, 10)))
        for i, (c, r) in enumerate(self.L.boulders):
            self.prop('Collider', 'boulder', c, r)
            self.solid.append(('Boulder%02d' % (i + 1), (c * TS + 3, r * TS + 10, 26, 18)))
        if self.L.trough:
            tc, tr = self.L.trough
            self.prop('Collider', 'trough', tc, tr)
            self.solid.append(('Trough', (tc * TS + 2, tr * TS + 4, 28, 10)))
        # flower beds the cows keep out of
        self.beds = []
        for k, (c, r, w, h) in enumerate(self.L.flower_beds):
            for dy in range(h):
                for dx in range(w):
                    self.set('Cows', r + dy, c + dx, self.p('bed%d' % ((k + dx + dy) % 6)))
                    self.claim(r + dy, c + dx, 'bed')
        if self.L.sign:
            self.prop('Decor', 'sign', *self.L.sign)

    def _decor(self, rnd):
        dc, dr = self.L.dock_at
        self.prop('Decor', 'dock', dc, dr, claim=False)
        for name, c, r in self.L.pond_decor:
            self.prop('Decor', name, c, r, claim=False)
        names = ['tallgrass', 'stones', 'mushrooms'] + ['flowers%d' % k for k in range(6)]
        for r in range(7, 53):
            for c in range(7, 53):
                if self.busy[r][c] is not None or rnd.random() > 0.07:
                    continue
                if any(self.corner_mask(k, r, c) for k in ('path', 'soil', 'water')):
                    continue
                if self.layers['Treetops'][r][c] or self.layers['Decor'][r][c]:
                    continue
                self.set('Decor', r, c, self.p(names[rnd.randrange(len(names))]))

    # -- objects
    def _water_rects(self):
        """Solid boxes over the water, on an 8 px grid, leaving the dock free."""
        G = 8
        n = N * TS // G
        dc, dr = self.L.dock_at
        dock = (dc * TS, dr * TS, 2 * TS, 3 * TS)
        mask = [[False] * n for _ in range(n)]
        for by in range(n):
            for bx in range(n):
                px, py = bx * G + G // 2, by * G + G // 2
                r, c = py // TS, px // TS
                m = self.corner_mask('water', r, c)
                if not m:
                    continue
                f = tiles._corner_f(m, px % TS, py % TS, 0.16)
                if f > 0.42 and not (dock[0] <= px < dock[0] + dock[2] and dock[1] <= py < dock[1] + dock[3]):
                    mask[by][bx] = True
        rects = []
        runs_prev = {}
        for by in range(n):
            runs = {}
            bx = 0
            while bx < n:
                if mask[by][bx]:
                    s = bx
                    while bx < n and mask[by][bx]:
                        bx += 1
                    runs[(s, bx)] = None
                else:
                    bx += 1
            for key in runs:
                if key in runs_prev:
                    rect = runs_prev[key]
                    rect[3] += G
                    runs[key] = rect
                else:
                    rect = [key[0] * G, by * G, (key[1] - key[0]) * G, G]
                    rects.append(rect)
                    runs[key] = rect
            runs_prev = runs
        top = min(r[1] for r in rects if r[0] <= dock[0] < r[0] + r[2] or dock[0] <= r[0] < dock[0] + dock[2])
        return [tuple(r) for r in rects], dock, top

    def _fence_rects(self):
        lo, hi = self.L.fence_outer
        out = []
        cells = self.fence
        horiz = set()
        for r in range(N):
            c = 0
            while c < N:
                if (r, c) in cells and ((r, c + 1) in cells or (r, c - 1) in cells):
                    s = c
                    while c < N and (r, c) in cells and ((r, c + 1) in cells or (r, c - 1) in cells):
                        horiz.add((r, c))
                        c += 1
                    out.append(('h', r, s, c - 1))
                else:
                    c += 1
        rects = []
        for _, r, c0, c1 in out:
            rects.append((c0 * TS, r * TS + 6, (c1 - c0 + 1) * TS, 8))
        for c in range(N):
            r = 0
            while r < N:
                if (r, c) in cells and (r, c) not in horiz:
                    s = r
                    while r < N and (r, c) in cells and (r, c) not in horiz:
                        r += 1
                    y0 = s * TS
                    y1 = r * TS
                    if (s - 1, c) in horiz:
                        y0 = (s - 1) * TS + 14
                    if (r, c) in horiz:
                        y1 = r * TS + 6
                    rects.append((c * TS + 4, y0, 8, y1 - y0))
                else:
                    r += 1
        return rects

    def _objects(self):
        self.objects = []
        self.objects.append(dict(name='Player', type='Player', x=self.L.player_start[0], y=self.L.player_start[1], w=32, h=32,
                                 props=[('Texture', '../Engine/Assets/Characters/Farmer.png')]))
        for name, kind, c, r in self.L.patches:
            props = [('Texture', PLANT_TEXTURE % kind), ('Type', kind)]
            # as Tiled saves them: only a start that differs from the kind's full one
            water, heart = self.L.starts.get(name, (100, 100))
            props += [(key, value) for key, value in (('startHeart', heart), ('startWater', water)) if value != 100]
            self.objects.append(dict(name=name, type='Patch', x=c * TS, y=r * TS, w=PATCH_W * TS, h=PATCH_H * TS,
                                     props=props))
        for name, c, r in self.L.cows:
            self.objects.append(dict(name=name, type='Cow', x=c * TS, y=r * TS, w=32, h=32,
                                     props=[('Texture', '../Engine/Assets/Characters/Cow.png')]))
        for i, rect in enumerate(self._fence_rects()):
            self.objects.append(dict(name='Fence%02d' % (i + 1), type='Collider', x=rect[0], y=rect[1],
                                     w=rect[2], h=rect[3], props=[]))
        for name, rect in self.solid:
            self.objects.append(dict(name=name, type='Collider', x=rect[0], y=rect[1], w=rect[2], h=rect[3], props=[]))
        water, dock, top = self._water_rects()
        for i, rect in enumerate(water):
            self.objects.append(dict(name='Pond%02d' % (i + 1), type='Collider', x=rect[0], y=rect[1],
                                     w=rect[2], h=rect[3], props=[]))
        # the dock, where the farmer fills his can; the water boxes leave it free
        self.objects.append(dict(name='Trigger', type='Collider', x=dock[0] + 2, y=dock[1] + 8, w=dock[2] - 4,
                                 h=dock[3] - 8, props=[]))

    # -- output
    def tmj(self):
        layers = []
        lid = 1
        oid = 1
        for name in LAYERS:
            if name == 'Objects':
                objs = []
                for o in self.objects:
                    d = {'height': o['h'], 'id': oid, 'name': o['name']}
                    if o['props']:
                        d['properties'] = [prop(k, v) for k, v in o['props']]
                    d.update({'rotation': 0, 'type': o['type'], 'visible': True, 'width': o['w'],
                              'x': o['x'], 'y': o['y']})
                    objs.append(d)
                    oid += 1
                layers.append({'draworder': 'topdown', 'id': lid, 'name': name, 'objects': objs, 'opacity': 1,
                               'type': 'objectgroup', 'visible': True, 'x': 0, 'y': 0})
            else:
                data = [self.layers[name][r][c] for r in range(N) for c in range(N)]
                layers.append({'data': data, 'height': N, 'id': lid, 'name': name, 'opacity': 1,
                               'type': 'tilelayer', 'visible': True, 'width': N, 'x': 0, 'y': 0})
            lid += 1
        tilesets = []
        for name, img, first in (('terrain', self.terrain_img, 1), ('props', self.props_img, self.props_first)):
            cols = img.w // TS
            tilesets.append({'columns': cols, 'firstgid': first, 'image': name + '.png',
                             'imageheight': img.h, 'imagewidth': img.w, 'margin': 0, 'name': name,
                             'spacing': 0, 'tilecount': cols * (img.h // TS), 'tileheight': TS, 'tilewidth': TS})
        properties = [('description', self.L.description), ('title', self.L.title)]
        if self.L.pace is not None:
            properties.append(('pace', self.L.pace))
        if self.L.medals is not None:
            bronze, silver, gold = self.L.medals
            assert 0 < bronze < silver < gold, self.L.medals
            properties += [('bronze', bronze), ('silver', silver), ('gold', gold)]
        # Tiled keeps a map's properties sorted by name
        properties = [prop(k, v) for k, v in sorted(properties)]
        return {'compressionlevel': -1, 'height': N, 'infinite': False, 'layers': layers,
                'nextlayerid': lid, 'nextobjectid': oid, 'orientation': 'orthogonal',
                'properties': properties, 'renderorder': 'right-down', 'tiledversion': '1.8.2', 'tileheight': TS,
                'tilesets': tilesets, 'tilewidth': TS, 'type': 'map', 'version': '1.8', 'width': N}

    def render(self, upto='Treetops', sprites=None):
        """The whole level as one picture, drawn in layer order."""
        img = Canvas(N * TS, N * TS)
        sets = [(1, self.terrain_img), (self.props_first, self.props_img)]
        for name in LAYERS:
            if name == 'Objects':
                if sprites:
                    sprites(img)
            else:
                for r in range(N):
                    for c in range(N):
                        g = self.layers[name][r][c]
                        if not g:
                            continue
                        first, src = sets[1] if g >= self.props_first else sets[0]
                        local = g - first
                        cols = src.w // TS
                        sx, sy = (local % cols) * TS, (local // cols) * TS
                        tile = src.a[sy:sy + TS, sx:sx + TS]
                        dst = img.a[r * TS:(r + 1) * TS, c * TS:(c + 1) * TS]
                        a = tile[:, :, 3:4].astype(float) / 255.0
                        dst[:, :, :3] = (tile[:, :, :3] * a + dst[:, :, :3] * (1 - a)).astype('uint8')
                        dst[:, :, 3] = 255
            if name == upto:
                break
        return img


def prop(name, value):
    """A custom property as Tiled writes it: whole numbers as int properties, the rest as text."""
    if isinstance(value, int) and not isinstance(value, bool):
        return {'name': name, 'type': 'int', 'value': value}
    return {'name': name, 'type': 'string', 'value': value}


def dump(tmj):
    """JSON byte for byte as Tiled 1.8 writes it, so that opening and saving
    the map in the editor leaves the file unchanged."""
    def scalar(v):
        return json.dumps(v).replace('/', '\\/')

    def obj(d, ind, first_inline=False):
        keys = list(d)
        lines = []
        for i, k in enumerate(keys):
            lines.append('%s"%s":%s' % (' ' * (ind + 1), k, val(d[k], ind + 1)))
        body = ',\n'.join(lines)
        if first_inline:
            return '{ ' + body.lstrip(' ') + '\n' + ' ' * ind + '}'
        return ' ' * ind + '{\n' + body + '\n' + ' ' * ind + '}'

    def val(v, ind):
        if isinstance(v, dict):
            return obj(v, ind)
        if isinstance(v, list):
            if all(isinstance(x, int) and not isinstance(x, bool) for x in v):
                return '[' + ', '.join(str(x) for x in v) + ']'
            return '[\n' + ', \n'.join(obj(x, ind + 7) for x in v) + ']'
        return scalar(v)

    return obj(tmj, 0, first_inline=True)

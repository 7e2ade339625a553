"""Tilesets: 16 x 16 cells edge to edge, no margin or spacing.

terrain.png holds grass and the corner-matched sets for paths, soil beds,
water and forest.  A corner set has one tile per combination of its four
corners (bit 1 north-west, 2 north-east, 4 south-west, 8 south-east); every
tile shares one periodic noise field, so neighbours join without seams.

props.png holds fences (one tile per combination of neighbours), trees,
the barn and the small things of the garden.
"""
import math
import random

from canvas import Canvas, P, mix, hexc, darker

T = 16
NW, NE, SW, SE = 1, 2, 4, 8


def _periodic_noise(seed, cells=4):
    """Smooth value noise over one 16 x 16 tile, periodic in both axes."""
    rnd = random.Random(seed)
    g = [[rnd.random() for _ in range(cells)] for _ in range(cells)]
    out = [[0.0] * T for _ in range(T)]
    for y in range(T):
        for x in range(T):
            fx, fy = x / T * cells, y / T * cells
            x0, y0 = int(fx), int(fy)
            tx, ty = fx - x0, fy - y0
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a = g[y0 % cells][x0 % cells]
            b = g[y0 % cells][(x0 + 1) % cells]
            c = g[(y0 + 1) % cells][x0 % cells]
            d = g[(y0 + 1) % cells][(x0 + 1) % cells]
            out[y][x] = (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty
    return out


N_LO = _periodic_noise(11, 4)
N_HI = _periodic_noise(12, 8)
N_EDGE = _periodic_noise(13, 4)
SPECK = [[random.Random(14 + y * 16 + x).random() for x in range(T)] for y in range(T)]


def grass_tile(variant=0):
    c = Canvas(T, T)
    for y in range(T):
        for x in range(T):
            n = N_LO[y][x] * 0.6 + N_HI[y][x] * 0.4
            col = P['g2'] if n > 0.38 else P['g1']
            if n > 0.68:
                col = mix(P['g2'], P['g3'], 0.6)
            if SPECK[y][x] > 0.93:
                col = P['g3']
            elif SPECK[y][x] < 0.05:
                col = P['g1']
            c.put(x, y, col)
    rnd = random.Random(100 + variant)
    if variant in (2, 3, 6):
        for _ in range(2 if variant != 6 else 1):
            x, y = rnd.randint(3, 11), rnd.randint(4, 12)
            c.put(x, y, P['g3'])
            c.put(x + 2, y, P['g3'])
            c.put(x + 1, y + 1, P['g3'])
            c.put(x, y + 1, P['g1'])
            c.put(x + 2, y + 1, P['g1'])
            c.put(x + 1, y + 2, P['g1'])
            c.put(x + 1, y, P['g4'])
    if variant in (4, 5):
        col = P['white'] if variant == 4 else P['y2']
        for _ in range(3):
            x, y = rnd.randint(2, 13), rnd.randint(2, 13)
            c.put(x, y, col)
            c.put(x, y + 1, P['g1'])
    if variant == 6:
        for _ in range(2):
            x, y = rnd.randint(3, 12), rnd.randint(3, 12)
            c.rect(x, y, x + 1, y + 1, P['g3'])
            c.put(x + 1, y + 1, P['g4'])
    if variant == 7:
        for y in range(T):
            for x in range(T):
                if N_HI[y][x] > 0.55:
                    c.put(x, y, P['g1'])
    return c


def _corner_f(mask, x, y, wobble):
    u, v = (x + 0.5) / T, (y + 0.5) / T
    nw = 1.0 if mask & NW else 0.0
    ne = 1.0 if mask & NE else 0.0
    sw = 1.0 if mask & SW else 0.0
    se = 1.0 if mask & SE else 0.0
    f = nw * (1 - u) * (1 - v) + ne * u * (1 - v) + sw * (1 - u) * v + se * u * v
    return f + (N_EDGE[y][x] - 0.5) * wobble


def path_px(x, y, variant):
    n = N_HI[y][x]
    col = P['p2']
    if n > 0.62:
        col = P['p3']
    elif n < 0.3:
        col = P['p1']
    s = SPECK[(y + variant * 5) % T][(x + variant * 3) % T]
    if s > 0.95:
        col = P['p0']
    elif s > 0.9:
        col = P['p4']
    return col


def soil_px(x, y, variant):
    row = y % 4
    col = P['s2']
    if row == 0:
        col = P['s1']
    elif row == 1:
        col = P['s3']
    if N_HI[y][x] > 0.7 and row != 0:
        col = P['s3'] if row != 1 else P['s4']
    if SPECK[y][(x + variant * 7) % T] > 0.96:
        col = P['s4']
    return col


def water_px(x, y, variant, f=1.0):
    col = P['w2'] if f < 0.95 else P['w1']
    n = N_HI[y][(x + variant * 4) % T]
    if 0.60 < n < 0.66 and (x + y + variant) % 3 != 0:
        col = P['w3']
    if f < 0.7:
        col = P['w2']
    if variant and SPECK[y][x] > 0.97:
        col = P['w4']
    return col


FOREST_CROWNS = [(6, 6, 9.0), (22, 4, 8.5), (14, 17, 9.5), (0, 22, 8.5), (30, 20, 8.0), (8, 30, 8.5),
                 (24, 30, 9.0)]


def _forest_texture():
    """Tree crowns packed close, periodic over 32 x 32 so a 2 x 2 block of
    tiles repeats without a seam."""
    S = 2 * T
    tex = [[P['g0']] * S for _ in range(S)]
    for bx, by, r in FOREST_CROWNS:
        for y in range(S):
            for x in range(S):
                for ox in (-S, 0, S):
                    for oy in (-S, 0, S):
                        dx = (x + 0.5 - bx - ox) / r
                        dy = (y + 0.5 - by - oy) / r
                        d = dx * dx + dy * dy
                        if d > 1.0:
                            continue
                        if d > 0.82 and dy > -0.2:
                            col = P['g0']
                        elif dx * 0.6 + dy * 0.8 > 0.45:
                            col = P['g1']
                        elif (dx + 0.35) ** 2 + (dy + 0.4) ** 2 < 0.12:
                            col = P['g4'] if (dx + 0.35) ** 2 + (dy + 0.4) ** 2 < 0.03 else P['g3']
                        else:
                            col = P['g2']
                        tex[y][x] = col
    return tex


FOREST_TEX = _forest_texture()


def forest_px(x, y, quadrant):
    qx, qy = quadrant % 2, quadrant // 2
    return FOREST_TEX[qy * T + y][qx * T + x]


def corner_tile(kind, mask, variant=0):
    c = grass_tile(0)
    for y in range(T):
        for x in range(T):
            if kind == 'water':
                f = _corner_f(mask, x, y, 0.16)
                if f > 0.5:
                    if f < 0.56:
                        col = P['foam']
                    elif f < 0.62:
                        col = P['w3']
                    else:
                        col = water_px(x, y, variant, f + (1 if mask == 15 else 0))
                elif f > 0.36:
                    col = P['sand'] if f > 0.42 else P['sand2']
                elif f > 0.3:
                    col = P['g1']
                else:
                    continue
            elif kind == 'path':
                f = _corner_f(mask, x, y, 0.2)
                if f > 0.5:
                    col = P['p1'] if f < 0.57 else path_px(x, y, variant)
                elif f > 0.44:
                    col = P['g1']
                else:
                    continue
            elif kind == 'soil':
                f = _corner_f(mask, x, y, 0.1)
                if f > 0.5:
                    if f < 0.56:
                        col = P['s1']
                    elif f < 0.62:
                        col = P['s4']
                    else:
                        col = soil_px(x, y, variant)
                elif f > 0.44:
                    col = P['g0']
                else:
                    continue
            elif kind == 'forest':
                f = _corner_f(mask, x, y, 0.3)
                if f > 0.5:
                    col = P['ink2'] if f < 0.54 else forest_px(x, y, variant)
                elif f > 0.4:
                    col = P['g0'] if f > 0.46 else P['g1']
                else:
                    continue
            c.put(x, y, col)
    return c


TERRAIN_KINDS = ('path', 'soil', 'water', 'forest')


def terrain_sheet():
    """Returns (canvas, index) where index maps names to tile numbers.  The
    forest set comes in four quadrants: forest<mask>q<0..3>, quadrant =
    (row % 2) * 2 + column % 2."""
    cols, rows = 16, 9
    s = Canvas(cols * T, rows * T)
    index = {}

    def place(name, tile, n):
        s.a[(n // cols) * T:(n // cols + 1) * T, (n % cols) * T:(n % cols + 1) * T] = tile.a
        index[name] = n

    for v in range(8):
        place('grass%d' % v, grass_tile(v), v)
    for k, kind in enumerate(('path', 'soil', 'water')):
        for mask in range(16):
            place('%s%d' % (kind, mask), corner_tile(kind, mask), (k + 1) * cols + mask)
    for q in range(4):
        for mask in range(16):
            place('forest%dq%d' % (mask, q), corner_tile('forest', mask, q), (4 + q) * cols + mask)
    n = 8 * cols
    for kind in ('path', 'soil', 'water'):
        for v in (1, 2):
            place('%s15_%d' % (kind, v), corner_tile(kind, 15, v), n)
            n += 1
    return s, index


# ----------------------------------------------------------------- props ----

def fence_tile(mask):
    """mask bits: 1 north, 2 east, 4 south, 8 west."""
    c = Canvas(T, T)
    wood, dark, light = P['k2'], P['k1'], P['k3']
    if mask & 2 or mask & 8:
        x0 = 0 if mask & 8 else 8
        x1 = 15 if mask & 2 else 8
        for ry in (5, 10):
            c.hline(x0, x1, ry, light)
            c.hline(x0, x1, ry + 1, dark)
    if mask & 1 or mask & 4:
        y0 = 0 if mask & 1 else 7
        y1 = 15 if mask & 4 else 7
        c.rect(6, y0, 9, y1, wood)
        c.vline(6, y0, y1, light)
        c.vline(9, y0, y1, dark)
    # the post
    c.rect(6, 2, 9, 13, wood)
    c.vline(6, 3, 13, light)
    c.vline(9, 3, 13, dark)
    c.rect(6, 2, 9, 3, P['k4'])
    c.hline(6, 9, 13, P['k0'])
    c.outline(P['ink'])
    return c


def tree(kind='oak'):
    w, h = 48, 64
    c = Canvas(w, h)
    # shadow
    for y in range(52, 62):
        for x in range(6, 42):
            dx, dy = (x + 0.5 - 24) / 17, (y + 0.5 - 57) / 4.5
            if dx * dx + dy * dy <= 1:
                c.put(x, y, (20, 40, 30, 90))
    trunk = Canvas(w, h)
    trunk.rect(20, 38, 27, 56, P['k2'])
    trunk.vline(20, 38, 56, P['k3'])
    trunk.vline(26, 40, 56, P['k1'])
    trunk.vline(27, 40, 56, P['k1'])
    trunk.poly([(17, 58), (20, 50), (22, 58)], P['k2'])
    trunk.poly([(25, 58), (28, 50), (31, 58)], P['k1'])
    trunk.put(23, 48, P['k0'])
    trunk.put(23, 49, P['k0'])
    trunk.outline(P['ink'])
    c.blit(trunk, 0, 0)
    crown = Canvas(w, h)
    if kind == 'pine':
        for i, (ty, hw) in enumerate(((4, 7), (12, 11), (20, 15), (28, 19))):
            crown.poly([(24, ty - 2), (24 - hw, ty + 14), (24 + hw, ty + 14)], P['g1'])
            crown.poly([(24, ty), (24 - hw + 3, ty + 12), (22, ty + 12)], P['g2'])
            crown.hline(24 - hw + 2, 24 + hw - 2, ty + 13, P['g0'])
    else:
        rnd = random.Random(7 if kind == 'oak' else 9)
        blobs = [(24, 18, 14), (14, 26, 10), (34, 26, 10), (24, 30, 12), (16, 14, 8), (32, 14, 8)]
        for bx, by, r in blobs:
            crown.shaded_ellipse(bx, by, r, r * 0.9, P['g2'], P['g1'], None, dark_at=0.25)
        for bx, by, r in blobs:
            crown.shaded_ellipse(bx - r * 0.25, by - r * 0.3, r * 0.5, r * 0.4, P['g3'], None, None)
        for _ in range(14):
            x, y = rnd.randint(10, 38), rnd.randint(8, 34)
            if crown.opaque(x, y) and crown.get(x, y)[:3] != P['g1'][:3]:
                crown.put(x, y, P['g4'])
        if kind == 'apple':
            for _ in range(9):
                x, y = rnd.randint(10, 37), rnd.randint(10, 34)
                if crown.opaque(x, y) and crown.opaque(x + 1, y + 1):
                    crown.rect(x, y, x + 1, y + 1, P['r2'])
                    crown.put(x, y, P['r4'])
    crown.outline(P['ink'])
    c.blit(crown, 0, 0)
    return c


def bush(berries=False):
    c = Canvas(T, T)
    c.ellipse(8, 13.5, 7, 2.2, (20, 40, 30, 90))
    b = Canvas(T, T)
    b.shaded_ellipse(8, 9, 6.5, 5.5, P['g2'], P['g1'], P['g3'])
    b.shaded_ellipse(5, 8, 3, 3, P['g3'], None, None)
    if berries:
        for x, y in ((5, 10), (9, 7), (11, 11), (7, 12)):
            b.put(x, y, P['v2'] if berries == 'blue' else P['r2'])
    b.outline(P['ink'])
    c.blit(b, 0, 0)
    return c


def rock(big=False, moss=False):
    w = 32 if big else T
    c = Canvas(w, w)
    s = w / T
    c.ellipse(8 * s, 13 * s, 6.5 * s, 2 * s, (20, 40, 30, 90))
    r = Canvas(w, w)
    r.shaded_ellipse(8 * s, 10 * s, 6 * s, 4.5 * s, P['st2'], P['st1'], P['st3'])
    r.poly([(3 * s, 11 * s), (13 * s, 11 * s), (12 * s, 14 * s), (4 * s, 14 * s)], P['st1'])
    if moss:
        for x in range(int(4 * s), int(11 * s)):
            r.put(x, int(6.5 * s) + (x % 2), P['g3'])
    r.outline(P['ink'])
    c.blit(r, 0, 0)
    return c


FLOWER_COLS = [('r2', 'r4'), ('y2', 'y4'), ('white', 'y2'), ('v2', 'v4'), ('pk1', 'pk3'), ('b2', 'b3')]


def flowers(k, bed=False):
    c = Canvas(T, T)
    rnd = random.Random(40 + k)
    if bed:
        for y in range(T):
            for x in range(T):
                c.put(x, y, P['s2'] if SPECK[y][x] > 0.3 else P['s1'])
        spots = [(2, 2), (7, 1), (12, 3), (4, 7), (10, 8), (1, 12), (6, 12), (12, 13), (14, 8)]
    else:
        spots = [(rnd.randint(2, 12), rnd.randint(3, 12)) for _ in range(4)]
    main, hi = FLOWER_COLS[k % len(FLOWER_COLS)]
    for i, (x, y) in enumerate(spots):
        c.put(x, y + 2, P['g1'])
        c.put(x - 1, y + 2, P['g3'])
        c.put(x + 1, y + 1, P['g3'])
        pet = P[main] if not bed or i % 3 else P[FLOWER_COLS[(k + 2) % 6][0]]
        c.put(x, y, P['y3'] if main != 'y2' else P['o2'])
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            c.put(x + dx, y + dy, pet)
        c.put(x - 1, y - 1, P[hi])
    if not bed:
        c.outline(None)
    return c


def tall_grass():
    c = Canvas(T, T)
    for i, x in enumerate((3, 6, 8, 11, 13)):
        h = 6 + (i * 3) % 4
        c.line(x, 14, x + (1 if i % 2 else -1), 14 - h, P['g3'] if i % 2 else P['g2'])
        c.put(x + (1 if i % 2 else -1), 14 - h, P['g4'])
    c.outline(None)
    return c


def mushrooms():
    c = Canvas(T, T)
    for x, y, r in ((5, 9, 2.5), (10, 11, 2)):
        c.rect(int(x) - 0, int(y), int(x), int(y + 2), P['white'])
        c.shaded_ellipse(x + 0.5, y, r + 0.5, r * 0.8, P['r2'], P['r1'], None, lx=0, ly=-1)
        c.put(int(x - 1), int(y - 1), P['white'])
    c.outline(None)
    return c


def lily():
    c = Canvas(T, T)
    c.shaded_ellipse(7, 8, 5, 3.5, P['g3'], P['g2'], None)
    c.line(7, 8, 11, 6, P['w2'])
    c.line(7, 8, 12, 7, P['w2'])
    c.disc(10, 11, 1.6, P['pk2'])
    c.put(10, 11, P['y3'])
    c.outline(P['g0'])
    return c


def reeds():
    c = Canvas(T, T)
    for i, x in enumerate((4, 7, 10, 12)):
        top = 3 + (i * 5) % 4
        c.vline(x, top + 3, 14, P['g2'])
        c.rect(x, top, x, top + 3, P['k1'])
    c.outline(None)
    return c


def hay():
    c = Canvas(T, T)
    c.ellipse(8, 13.5, 7, 2, (20, 40, 30, 90))
    h = Canvas(T, T)
    h.rect(2, 4, 13, 13, P['y2'])
    h.rect(2, 4, 13, 5, P['y3'])
    h.rect(2, 12, 13, 13, P['y1'])
    for x in (5, 10):
        h.vline(x, 4, 13, P['k2'])
    for y in (7, 10):
        for x in range(3, 13, 3):
            h.put(x, y, P['y1'])
    h.outline(P['ink'])
    c.blit(h, 0, 0)
    return c


def trough():
    c = Canvas(2 * T, T)
    c.ellipse(16, 14, 14, 2, (20, 40, 30, 90))
    t = Canvas(2 * T, T)
    t.rect(2, 4, 29, 12, P['k2'])
    t.rect(4, 5, 27, 8, P['w2'])
    t.hline(5, 26, 5, P['w3'])
    t.hline(2, 29, 4, P['k3'])
    t.hline(2, 29, 12, P['k1'])
    t.rect(3, 13, 4, 14, P['k1'])
    t.rect(27, 13, 28, 14, P['k1'])
    t.outline(P['ink'])
    c.blit(t, 0, 0)
    return c


def stump():
    c = Canvas(T, T)
    c.ellipse(8, 13, 7, 2, (20, 40, 30, 90))
    s = Canvas(T, T)
    s.rect(3, 7, 12, 13, P['k2'])
    s.vline(3, 7, 13, P['k3'])
    s.vline(12, 7, 13, P['k1'])
    s.ellipse(8, 7, 5, 2.5, P['k4'])
    s.ellipse(8, 7, 3, 1.5, P['k3'])
    s.put(7, 7, P['k2'])
    s.outline(P['ink'])
    c.blit(s, 0, 0)
    return c


def dock():
    w, h = 2 * T, 3 * T
    c = Canvas(w, h)
    d = Canvas(w, h)
    d.rect(2, 0, 29, 40, P['k3'])
    for y in range(0, 41, 5):
        d.hline(2, 29, y, P['k1'])
        d.hline(2, 29, y + 1, P['k4'])
    for x in (2, 29):
        d.vline(x, 0, 40, P['k1'])
    for x in (3, 27):
        d.rect(x, 41, x + 2, 46, P['k1'])
    d.outline(P['ink'])
    c.blit(d, 0, 0)
    return c


def signpost():
    c = Canvas(T, T)
    s = Canvas(T, T)
    s.rect(7, 7, 8, 14, P['k2'])
    s.rect(2, 2, 13, 7, P['k3'])
    s.hline(2, 13, 7, P['k1'])
    s.hline(4, 11, 4, P['k1'])
    s.outline(P['ink'])
    c.blit(s, 0, 0)
    return c


def stones():
    c = Canvas(T, T)
    for x, y in ((4, 5), (10, 9), (6, 12)):
        c.shaded_ellipse(x, y, 2, 1.5, P['st3'], P['st2'], None)
    c.outline(None)
    return c


def barn():
    w, h = 6 * T, 5 * T
    c = Canvas(w, h)
    b = Canvas(w, h)
    # walls
    b.rect(6, 30, 89, 78, P['r2'])
    for x in range(6, 90, 4):
        b.vline(x, 30, 78, P['r1'])
    b.rect(6, 30, 9, 78, P['r3'])
    b.rect(86, 30, 89, 78, P['r1'])
    # door and trim
    b.rect(32, 46, 63, 78, P['white'])
    b.rect(35, 49, 60, 78, P['r1'])
    b.line(35, 49, 60, 78, P['white'])
    b.line(60, 49, 35, 78, P['white'])
    b.line(36, 49, 61, 78, P['white'])
    b.line(59, 49, 34, 78, P['white'])
    b.vline(47, 49, 78, P['ink2'])
    b.vline(48, 49, 78, P['ink2'])
    # loft window
    b.rect(40, 32, 55, 42, P['white'])
    b.rect(42, 34, 53, 42, P['k0'])
    b.vline(47, 34, 42, P['white'])
    b.vline(48, 34, 42, P['white'])
    b.rect(42, 39, 53, 42, P['y2'])
    # roof
    b.poly([(0, 32), (48, 2), (95, 32), (95, 36), (0, 36)], P['r0'])
    b.poly([(4, 31), (48, 5), (91, 31)], P['st1'])
    for i in range(0, 30, 4):
        b.hline(int(48 - i * 1.5), int(48 + i * 1.5), 5 + i, P['st0'])
    b.line(0, 32, 48, 2, P['white'])
    b.line(48, 2, 95, 32, P['white'])
    b.line(0, 33, 48, 3, P['st3'])
    b.line(48, 3, 95, 33, P['st3'])
    b.rect(0, 34, 95, 36, P['white'])
    b.outline(P['ink'])
    c.blit(b, 0, 0)
    return c


PROPS = [
    # name, builder, width and height in tiles
    ('oak', lambda: tree('oak'), 3, 4),
    ('apple', lambda: tree('apple'), 3, 4),
    ('pine', lambda: tree('pine'), 3, 4),
    ('barn', barn, 6, 5),
    ('boulder', lambda: rock(big=True), 2, 2),
    ('trough', trough, 2, 1),
    ('dock', dock, 2, 3),
    ('bush', bush, 1, 1),
    ('berrybush', lambda: bush('red'), 1, 1),
    ('bluebush', lambda: bush('blue'), 1, 1),
    ('rock', rock, 1, 1),
    ('mossrock', lambda: rock(moss=True), 1, 1),
    ('hay', hay, 1, 1),
    ('stump', stump, 1, 1),
    ('tallgrass', tall_grass, 1, 1),
    ('mushrooms', mushrooms, 1, 1),
    ('lily', lily, 1, 1),
    ('reeds', reeds, 1, 1),
    ('sign', signpost, 1, 1),
    ('stones', stones, 1, 1),
] + [('flowers%d' % k, (lambda k=k: flowers(k)), 1, 1) for k in range(6)] \
  + [('bed%d' % k, (lambda k=k: flowers(k, bed=True)), 1, 1) for k in range(6)]


def props_sheet():
    """Returns (canvas, index): index maps 'fence<mask>' and '<prop>' to the
    tile number of the prop's top-left cell, plus '<prop>:size'."""
    cols, rows = 16, 16
    s = Canvas(cols * T, rows * T)
    used = [[False] * cols for _ in range(rows)]
    index = {}
    for m in range(16):
        s.a[0:T, m * T:(m + 1) * T] = fence_tile(m).a
        used[0][m] = True
        index['fence%d' % m] = m
    for name, build, tw, th in PROPS:
        img = build()
        placed = False
        for r in range(rows - th + 1):
            for c in range(cols - tw + 1):
                if all(not used[r + i][c + j] for i in range(th) for j in range(tw)):
                    for i in range(th):
                        for j in range(tw):
                            used[r + i][c + j] = True
                    s.a[r * T:(r + th) * T, c * T:(c + tw) * T] = img.a
                    index[name] = r * cols + c
                    index[name + ':size'] = (tw, th)
                    placed = True
                    break
            if placed:
                break
        assert placed, name
    last_row = max(r for r in range(rows) if any(used[r]))
    out = Canvas(cols * T, (last_row + 1) * T)
    out.a = s.a[:(last_row + 1) * T].copy()
    return out, index

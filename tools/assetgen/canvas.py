"""Pixel canvas and the game's palette.

Everything is drawn at native resolution on RGBA numpy arrays; pixel centres
sit at (x + 0.5, y + 0.5), so a shape centred on a whole number is symmetric.
"""
import math

import numpy as np
from PIL import Image


def hexc(h, a=255):
    h = h.lstrip('#')
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def mix(c1, c2, t):
    return tuple(int(round(c1[i] * (1 - t) + c2[i] * t)) for i in range(4))


def darker(c, f=0.7):
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f * 0.95 + 12 * (1 - f)), c[3])


P = {
    'ink': hexc('2b1d2e'),
    'ink2': hexc('4a3546'),
    'white': hexc('fbf6ea'),
    'clear': (0, 0, 0, 0),
    # greens
    'g0': hexc('2f5a3a'), 'g1': hexc('3d7a45'), 'g2': hexc('4f9a4c'),
    'g3': hexc('68b458'), 'g4': hexc('8fcf6a'), 'g5': hexc('bfe38a'),
    # earth
    's0': hexc('3a2520'), 's1': hexc('55362a'), 's2': hexc('6d4632'),
    's3': hexc('875a3e'), 's4': hexc('a3744e'),
    # path
    'p0': hexc('8e6d46'), 'p1': hexc('b08d5c'), 'p2': hexc('c9a86f'),
    'p3': hexc('dcc28c'), 'p4': hexc('ecdcae'),
    # water
    'w0': hexc('2c4f8a'), 'w1': hexc('3768a8'), 'w2': hexc('4a8cc8'),
    'w3': hexc('6fb2e2'), 'w4': hexc('a8def2'), 'foam': hexc('e6f6fa'),
    'sand': hexc('e2cc8e'), 'sand2': hexc('c9ad6e'),
    # wood
    'k0': hexc('4a2e24'), 'k1': hexc('6b4230'), 'k2': hexc('8a5a3a'),
    'k3': hexc('a8744a'), 'k4': hexc('c8965e'),
    # reds
    'r0': hexc('6e2430'), 'r1': hexc('9a3338'), 'r2': hexc('c04a40'),
    'r3': hexc('e06a50'), 'r4': hexc('f59a78'),
    # yellows / oranges
    'y0': hexc('a8702a'), 'y1': hexc('d09a38'), 'y2': hexc('ecc458'),
    'y3': hexc('f8e088'), 'y4': hexc('fff4c0'),
    'o1': hexc('c8602a'), 'o2': hexc('ec8a34'), 'o3': hexc('f8b050'),
    # blues / purples
    'b0': hexc('2e3c6e'), 'b1': hexc('3f5896'), 'b2': hexc('5a7cc0'),
    'b3': hexc('86a8dc'),
    'v0': hexc('4a2c62'), 'v1': hexc('6c4290'), 'v2': hexc('9460bc'),
    'v3': hexc('bc8ee0'), 'v4': hexc('e0c4f4'),
    # pinks
    'pk1': hexc('d8708a'), 'pk2': hexc('f0a0b0'), 'pk3': hexc('f8cad2'),
    # skin / hair
    'sk0': hexc('c07a5a'), 'sk1': hexc('e09e78'), 'sk2': hexc('f4c49c'),
    'sk3': hexc('fcdcbc'),
    'h0': hexc('4a2a20'), 'h1': hexc('6e402a'), 'h2': hexc('8e5a36'),
    # greys / stone / metal
    'st0': hexc('4a4656'), 'st1': hexc('6a6678'), 'st2': hexc('8e8a9a'),
    'st3': hexc('b4b0bc'), 'st4': hexc('dad6de'),
    'm0': hexc('3e5a64'), 'm1': hexc('5a828e'), 'm2': hexc('7fa8b2'),
    'm3': hexc('b0d0d6'),
    # smoke
    'sm0': hexc('3c3440'), 'sm1': hexc('5e5462'), 'sm2': hexc('8a7e8c'),
    'sm3': hexc('b4a8b2'),
}


class Canvas:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.a = np.zeros((h, w, 4), dtype=np.uint8)
        if fill is not None:
            self.a[:, :] = fill

    @staticmethod
    def from_image(img):
        c = Canvas(img.width, img.height)
        c.a = np.array(img.convert('RGBA'), dtype=np.uint8)
        return c

    def copy(self):
        c = Canvas(self.w, self.h)
        c.a = self.a.copy()
        return c

    def image(self):
        return Image.fromarray(self.a, 'RGBA')

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        if self.inside(x, y):
            return tuple(int(v) for v in self.a[y, x])
        return (0, 0, 0, 0)

    def opaque(self, x, y):
        return self.inside(x, y) and self.a[y, x, 3] > 0

    def put(self, x, y, c):
        x, y = int(x), int(y)
        if not self.inside(x, y) or c is None:
            return
        if c[3] == 255:
            self.a[y, x] = c
        elif c[3] > 0:
            self.blend(x, y, c)

    def blend(self, x, y, c):
        dst = self.a[y, x].astype(float)
        sa = c[3] / 255.0
        da = dst[3] / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        for i in range(3):
            dst[i] = (c[i] * sa + dst[i] * da * (1 - sa)) / oa
        dst[3] = oa * 255
        self.a[y, x] = np.clip(np.round(dst), 0, 255).astype(np.uint8)

    def rect(self, x0, y0, x1, y1, c):
        """Filled, inclusive of both corners."""
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.put(x, y, c)

    def hline(self, x0, x1, y, c):
        self.rect(min(x0, x1), y, max(x0, x1), y, c)

    def vline(self, x, y0, y1, c):
        self.rect(x, min(y0, y1), x, max(y0, y1), c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(math.floor(cy - ry)) - 1, int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)) - 1, int(math.ceil(cx + rx)) + 1):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.put(x, y, c)

    def shaded_ellipse(self, cx, cy, rx, ry, base, dark, light=None,
                       lx=-0.45, ly=-0.55, dark_at=0.35, light_at=0.55):
        """Ellipse lit from the upper left: a dark band on the far side and a
        small highlight near the light."""
        for y in range(int(math.floor(cy - ry)) - 1, int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)) - 1, int(math.ceil(cx + rx)) + 1):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                d = dx * dx + dy * dy
                if d > 1.0:
                    continue
                col = base
                if dark is not None and (dx * -lx + dy * -ly) > dark_at and d > 0.35:
                    col = dark
                if light is not None:
                    hx, hy = dx - lx * 0.9, dy - ly * 0.9
                    if hx * hx + hy * hy < (1 - light_at) ** 2 * 0.9:
                        col = light
                self.put(x, y, col)

    def line(self, x0, y0, x1, y1, c):
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def thick_line(self, x0, y0, x1, y1, c, r=1.0):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, c)

    def disc(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def poly(self, pts, c):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            for x in range(int(math.floor(min(xs))), int(math.ceil(max(xs))) + 1):
                if point_in_poly(x + 0.5, y + 0.5, pts):
                    self.put(x, y, c)

    def blit(self, src, x, y, flip=False, alpha=1.0):
        for sy in range(src.h):
            for sx in range(src.w):
                px = src.a[sy, src.w - 1 - sx] if flip else src.a[sy, sx]
                if px[3] == 0:
                    continue
                c = (int(px[0]), int(px[1]), int(px[2]), int(px[3] * alpha))
                self.put(x + sx, y + sy, c)

    def flipped(self):
        c = Canvas(self.w, self.h)
        c.a = self.a[:, ::-1].copy()
        return c

    def shifted(self, dx, dy):
        c = Canvas(self.w, self.h)
        c.blit(self, dx, dy)
        return c

    def outline(self, color=None, diag=False, only_below=False):
        """Adds a one-pixel rim around every opaque region.  With no colour
        the rim takes a dark version of the pixel it borders."""
        src = self.a.copy()
        op = src[:, :, 3] > 0
        nbrs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diag:
            nbrs += [(1, 1), (-1, -1), (1, -1), (-1, 1)]
        for y in range(self.h):
            for x in range(self.w):
                if op[y, x]:
                    continue
                for dx, dy in nbrs:
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.w and 0 <= ny < self.h and op[ny, nx]:
                        if only_below and dy != -1:
                            continue
                        if color is None:
                            n = src[ny, nx]
                            self.a[y, x] = darker((int(n[0]), int(n[1]), int(n[2]), 255), 0.35)
                        else:
                            self.a[y, x] = color
                        break
        return self

    def recolor(self, mapping):
        for src, dst in mapping.items():
            m = np.all(self.a == np.array(src, dtype=np.uint8), axis=2)
            self.a[m] = dst
        return self

    def tint(self, c, t):
        op = self.a[:, :, 3] > 0
        for i in range(3):
            ch = self.a[:, :, i].astype(float)
            ch = ch * (1 - t) + c[i] * t
            self.a[:, :, i] = np.where(op, np.clip(np.round(ch), 0, 255), self.a[:, :, i]).astype(np.uint8)
        return self

    def scaled(self, sx, sy=None, cx=None, cy=None):
        """Nearest-neighbour scale about (cx, cy), keeping the canvas size."""
        sy = sx if sy is None else sy
        cx = self.w / 2 if cx is None else cx
        cy = self.h / 2 if cy is None else cy
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                ux = int(math.floor((x + 0.5 - cx) / sx + cx))
                uy = int(math.floor((y + 0.5 - cy) / sy + cy))
                if 0 <= ux < self.w and 0 <= uy < self.h:
                    out.a[y, x] = self.a[uy, ux]
        return out

    def rotated(self, angle_deg, px, py):
        """Nearest-neighbour rotation about (px, py), keeping the canvas size."""
        out = Canvas(self.w, self.h)
        a = math.radians(angle_deg)
        ca, sa = math.cos(a), math.sin(a)
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = x + 0.5 - px, y + 0.5 - py
                ux = ca * dx + sa * dy + px
                uy = -sa * dx + ca * dy + py
                ix, iy = int(math.floor(ux)), int(math.floor(uy))
                if 0 <= ix < self.w and 0 <= iy < self.h:
                    out.a[y, x] = self.a[iy, ix]
        return out

    def upscale(self, k):
        c = Canvas(self.w * k, self.h * k)
        c.a = self.a.repeat(k, axis=0).repeat(k, axis=1)
        return c


def point_in_poly(x, y, pts):
    inside = False
    n = len(pts)
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y):
            xc = (xj - xi) * (y - yi) / (yj - yi) + xi
            if x < xc:
                inside = not inside
        j = i
    return inside


def sheet(frames_by_row, cols, fw, fh):
    """Packs rows of frame canvases into one sheet, leaving missing cells empty."""
    rows = len(frames_by_row)
    s = Canvas(cols * fw, rows * fh)
    for r, row in enumerate(frames_by_row):
        assert len(row) <= cols, (r, len(row))
        for c, fr in enumerate(row):
            s.a[r * fh:(r + 1) * fh, c * fw:(c + 1) * fw] = fr.a
    return s


def save_png(canvas_or_img, path, palette=False):
    img = canvas_or_img.image() if isinstance(canvas_or_img, Canvas) else canvas_or_img
    if palette:
        img = quantize(img)
    img.save(path, optimize=True)


def quantize(img):
    """Palette PNG for big pictures; exact when the picture has few colours."""
    rgb = img.convert('RGB')
    colors = rgb.getcolors(256)
    if colors is not None:
        pal = [c for _, c in sorted(colors, key=lambda t: t[1])]
        flat = []
        for c in pal:
            flat.extend(c)
        pimg = Image.new('P', rgb.size)
        pimg.putpalette(flat + [0] * (768 - len(flat)))
        lut = {c: i for i, c in enumerate(pal)}
        arr = np.array(rgb)
        idx = np.zeros(arr.shape[:2], dtype=np.uint8)
        keys = arr[:, :, 0].astype(np.int32) << 16 | arr[:, :, 1].astype(np.int32) << 8 | arr[:, :, 2]
        for c, i in lut.items():
            idx[keys == (c[0] << 16 | c[1] << 8 | c[2])] = i
        pimg = Image.fromarray(idx, 'P')
        pimg.putpalette(flat + [0] * (768 - len(flat)))
        return pimg
    return rgb.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)

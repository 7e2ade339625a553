"""Pictures outside the world: status icons, the cursor, the menu buttons,
the start and end screens, and the font."""
import math
import os
import shutil

import numpy as np
from PIL import Image, ImageDraw, ImageFont, ImageFilter

import sprites
from canvas import Canvas, P, mix, save_png, sheet

FONT_DIR = '/usr/share/fonts/truetype/liberation'
FONT_REGULAR = os.path.join(FONT_DIR, 'LiberationSans-Regular.ttf')
FONT_BOLD = os.path.join(FONT_DIR, 'LiberationSans-Bold.ttf')
FONT_LICENSE = '/usr/share/doc/fonts-liberation/copyright'


# ----------------------------------------------------------------- icons ----
# Drawn on an 8 x 8 grid and doubled: the game shows them at half size, and
# whichever pixel of each 2 x 2 block is sampled, the picture survives.
# Every level must read without colour, as a player blind to some colours sees
# it: the faces of sanity differ in the shape of their eyes and mouths, and the
# drop and the heart show their level by how far up they are filled, the
# empty part pale against the dark outline and the full part.

HEART = [
    '.XX..XX.',
    'XhfXXffX',
    'XffffffX',
    'XffffffX',
    '.XffffX.',
    '..XffX..',
    '...XX...',
    '........',
]
DROP = [
    '...XX...',
    '..XffX..',
    '..XffX..',
    '.XfffdX.',
    'XhffffdX',
    'XhfffddX',
    '.XffddX.',
    '..XXXX..',
]
FACE = [
    '..XXXX..',
    '.XffffX.',
    'XfffffdX',
    'XfffffdX',
    'XfffffdX',
    'XfffffdX',
    '.XfffdX.',
    '..XXXX..',
]


def _marks(*cells):
    return {cell: 'X' for cell in cells}


EYES = ((2, 2), (2, 5))
# Best to worst; each pair of faces differs in at least four cells of ink.
MOODS = {
    # laughing, the mouth wide open
    'laugh': _marks(*EYES, *((y, x) for y in (4, 5) for x in range(2, 6))),
    'smile': _marks(*EYES, (4, 2), (5, 3), (5, 4), (4, 5)),
    'flat': _marks(*EYES, (5, 2), (5, 3), (5, 4), (5, 5)),
    'frown': _marks(*EYES, (4, 3), (4, 4), (5, 2), (5, 5)),
    # mad: the eyes slanting down to the middle, a snarl
    'rage': _marks(*EYES, (3, 3), (3, 4), (5, 1), (6, 2), (5, 3), (5, 4), (6, 5), (5, 6)),
}

# The first row of the fill from the top at each level, full to empty: each
# step empties about as many cells as the last.
DROP_FILLED_FROM = (1, 4, 5, 6, 7)
HEART_FILLED_FROM = (1, 2, 3, 4, 6)


def _grid_icon(rows, colours, filled_from=0, empty=None, overrides=None):
    """Paints an 8 x 8 map; fill cells above the row `filled_from` take the empty colour."""
    c = Canvas(8, 8)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            ch = (overrides or {}).get((y, x), ch)
            if ch == '.':
                continue
            if ch in 'fhd' and empty is not None and y < filled_from:
                col = empty[0] if ch != 'd' else empty[1]
            else:
                col = colours[ch]
            c.put(x, y, col)
    return c.upscale(2)


def water_icon(level):
    return _grid_icon(DROP, {'X': P['ink'], 'f': P['w2'], 'h': P['w3'], 'd': P['w1']}, DROP_FILLED_FROM[level],
                      empty=(P['white'], P['st4']))


def heart_icon(level):
    return _grid_icon(HEART, {'X': P['ink'], 'f': P['r2'], 'h': P['r4'], 'd': P['r1']}, HEART_FILLED_FROM[level],
                      empty=(P['white'], P['st4']))


SANITY = [
    (P['g4'], 'laugh'), (mix(P['g4'], P['y2'], 0.55), 'smile'), (P['y2'], 'flat'),
    (P['o2'], 'frown'), (P['r2'], 'rage'),
]


def sanity_icon(row):
    col, mood = SANITY[row]
    return _grid_icon(FACE, {'X': P['ink'], 'f': col, 'd': mix(col, P['ink'], 0.3)}, overrides=MOODS[mood])


def icon_sheets():
    return {
        'Sanity.png': sheet([[sanity_icon(r)] for r in range(5)], 1, 16, 16),
        'WaterIcon.png': sheet([[water_icon(lv)] for lv in range(5)], 1, 16, 16),
        'HeartIcon.png': sheet([[heart_icon(lv)] for lv in range(5)], 1, 16, 16),
    }


# ---------------------------------------------------------------- cursor ----

def cursor():
    up = Canvas(32, 32)
    up.ellipse(16, 19, 9.5, 9.0, P['white'])
    up.rect(9, 22, 23, 31, P['white'])
    for x, y in ((8.5, 10.5), (13.5, 7), (18.5, 7), (23.5, 10.5)):
        up.disc(x, y, 3.6, P['white'])
    fur = up.copy()
    fur.outline(P['ink'])
    for x, y in ((8.5, 11), (13.5, 7.5), (18.5, 7.5), (23.5, 11)):
        fur.ellipse(x, y, 1.9, 2.2, P['pk2'])
    fur.ellipse(16, 19, 4.8, 3.8, P['pk2'])
    fur.ellipse(16, 18.2, 3.0, 1.6, P['pk3'])
    fur.hline(10, 22, 27, P['st4'])
    r = fur.rotated(-42, 16, 16)
    ys, xs = np.nonzero(r.a[:, :, 3])
    c = Canvas(32, 32)
    c.blit(r, 3 - xs.min(), 3 - ys.min())
    # a claw out of the leading toe is the hotspot
    ys, xs = np.nonzero(c.a[:, :, 3])
    k = int(np.argmin(xs + ys))
    tx, ty = int(xs[k]), int(ys[k])
    c.line(0, 0, tx + 1, ty + 1, P['ink'])
    c.line(1, 0, tx + 1, ty, P['ink'])
    c.line(0, 1, tx, ty + 1, P['ink'])
    c.line(1, 1, tx + 1, ty + 1, P['st4'])
    c.put(0, 0, P['ink'])
    return c


# --------------------------------------------------------------- buttons ----

def pixel_text(text, size, bold=True):
    """Text rendered without anti-aliasing, as a mask canvas."""
    font = ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, size)
    l, t, r, b = font.getbbox(text)
    img = Image.new('L', (r - l + 2, b - t + 2), 0)
    d = ImageDraw.Draw(img)
    d.fontmode = '1'
    d.text((1 - l, 1 - t), text, font=font, fill=255)
    arr = np.array(img) > 127
    c = Canvas(img.width, img.height)
    c.a[arr] = P['white']
    return c


def styled_text(text, size, fill, fill2, rim=P['ink'], shadow=True):
    mask = pixel_text(text, size)
    c = Canvas(mask.w + 4, mask.h + 5)
    h = mask.h
    for y in range(mask.h):
        for x in range(mask.w):
            if mask.opaque(x, y):
                c.put(x + 2, y + 2, fill if y < h * 0.55 else fill2)
    c.outline(rim)
    if shadow:
        s = Canvas(c.w, c.h)
        s.blit(c, 0, 1)
        s.recolor({})
        op = s.a[:, :, 3] > 0
        s.a[op] = P['ink']
        s.blit(c, 0, 0)
        c = s
    return c


def button(accent):
    """A blank wooden sign with a little sprout (play), a cog (options) or a
    door (exit) on its left; the game writes the word on it in the player's
    language."""
    w, h = 105, 45
    c = Canvas(w, h)
    c.ellipse(52.5, 41.5, 46, 3, (20, 30, 20, 90))
    b = Canvas(w, h)
    b.rect(3, 3, w - 4, h - 8, P['k3'])
    for y in (12, 22, 32):
        b.hline(4, w - 5, y, P['k2'])
        b.hline(4, w - 5, y + 1, P['k4'])
    b.rect(3, 3, w - 4, 4, P['k4'])
    b.rect(3, h - 9, w - 4, h - 8, P['k1'])
    for x, y in ((7, 7), (w - 8, 7), (7, h - 12), (w - 8, h - 12)):
        b.put(x, y, P['st3'])
        b.put(x + 1, y + 1, P['st1'])
    b.outline(P['ink'])
    b.outline(P['k0'])
    c.blit(b, 0, 0)
    ix, iy = 10, 13
    icon = Canvas(14, 14)
    if accent == 'sprout':
        icon.vline(6, 6, 12, P['g2'])
        icon.ellipse(4, 5, 3.2, 2.2, P['g4'])
        icon.ellipse(9.5, 4, 3.2, 2.2, P['g3'])
        icon.ellipse(6.5, 12.5, 4, 1.5, P['s2'])
    elif accent == 'cog':
        icon.ellipse(6.5, 6.5, 5.2, 5.2, P['st2'])
        for tx, ty in ((5, 0), (5, 11), (0, 5), (11, 5), (1, 1), (10, 1), (1, 10), (10, 10)):
            icon.rect(tx, ty, tx + 2, ty + 2, P['st2'])
        icon.ellipse(6.5, 6.5, 3.6, 3.6, P['st3'])
        icon.ellipse(6.5, 6.5, 1.6, 1.6, P['k1'])
    else:
        icon.rect(2, 1, 10, 12, P['k1'])
        icon.rect(3, 2, 9, 12, P['r2'])
        icon.put(8, 7, P['y3'])
        icon.hline(0, 12, 13, P['st2'])
    icon.outline(P['ink'])
    c.blit(icon, ix, iy)
    return c.upscale(4)


# --------------------------------------------------------------- screens ----

def _scene(level, x0, y0, w, h, actors):
    world = level.render(sprites=lambda img: _draw_actors(img, actors))
    crop = Canvas(w, h)
    crop.a = world.a[y0:y0 + h, x0:x0 + w].copy()
    return crop


def _draw_actors(img, actors):
    for fr, x, y in sorted(actors, key=lambda t: t[2]):
        img.blit(fr, x, y)


def _sheet_frame(sheet_canvas, row, col):
    f = Canvas(32, 32)
    f.a = sheet_canvas.a[row * 32:(row + 1) * 32, col * 32:(col + 1) * 32].copy()
    return f


def _panel(c, x0, y0, x1, y1, fill=P['p4'], edge=P['k2']):
    c.rect(x0 + 1, y0 + 1, x1 + 1, y1 + 2, (20, 16, 24, 110))
    c.rect(x0, y0, x1, y1, edge)
    c.rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, fill)
    c.rect(x0 + 2, y0 + 2, x1 - 2, y0 + 3, mix(fill, P['white'], 0.4))
    c.rect(x0 + 2, y1 - 3, x1 - 2, y1 - 2, mix(fill, P['k2'], 0.3))
    for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
        c.put(x, y, (0, 0, 0, 0))


def start_screen(level, plants, farmer, cow):
    w, h = 480, 270
    x0, y0 = 184, 86
    # a bed of roses between the buttons and the notes, the farmer watering,
    # a cow on its way
    bx, by = 25 * 16, 13 * 16
    actors = [(_sheet_frame(plants['Rose'], 0, 1), bx + 2, by + 6),
              (_sheet_frame(plants['Rose'], 3, 2), bx + 36, by - 2),
              (_sheet_frame(plants['Rose'], 2, 0), bx + 20, by + 36),
              (_sheet_frame(plants['Rose'], 6, 0), bx + 60, by + 30),
              (_sheet_frame(farmer, 22, 4), bx + 46, by + 66),
              (_sheet_frame(cow, 9, 2), bx + 8, by + 108),
              (_sheet_frame(plants['Pea'], 0, 2), x0 + 4, y0 + 190)]
    scene = _scene(level, x0, y0, w, h, actors)
    title = styled_text('Peaflare', 44, P['y4'], P['y2'])
    big = Canvas(title.w + 8, title.h + 8)
    big.blit(title, 4, 4)
    big.outline(P['k0'])
    tx = 150 - big.w // 2
    scene.blit(big, tx, 12)
    # the line under the logo and the How-to-play panel's words are written by the game
    _panel(scene, 300, 88, 466, 254)
    return scene.upscale(4).image()


def end_screen(level, plants, cow):
    w, h = 480, 270
    x0, y0 = 430, 470
    actors = [(_sheet_frame(plants['Thistle'], 12, 2), 36 * 16 + 20, 35 * 16 + 8),
              (_sheet_frame(plants['Thistle'], 6, 1), 36 * 16 + 60, 35 * 16 + 30),
              (_sheet_frame(plants['Marigold'], 12, 4), 42 * 16 + 8, 45 * 16 + 10),
              (_sheet_frame(cow, 5, 3), 38 * 16, 38 * 16 + 40),
              (_sheet_frame(cow, 13, 2), 44 * 16 + 20, 44 * 16 - 30)]
    scene = _scene(level, x0, y0, w, h, actors)
    # scorch marks where plants blew up
    for cx, cy, r in ((100, 160, 14), (300, 110, 12), (190, 230, 10), (400, 70, 9)):
        for y in range(h):
            for x in range(w):
                d = math.hypot((x + 0.5 - cx) / r, (y + 0.5 - cy) / (r * 0.6))
                if d < 1:
                    a = 0.75 * (1 - d * d) + 0.15
                    px = scene.a[y, x, :3].astype(float)
                    scene.a[y, x, :3] = (px * (1 - a) + np.array([40, 28, 30]) * a).astype(np.uint8)
    # dusk
    arr = scene.a[:, :, :3].astype(float)
    grey = arr.mean(axis=2, keepdims=True)
    arr = arr * 0.45 + grey * 0.25
    arr = arr * np.array([1.15, 0.8, 0.85]) + np.array([30, 8, 18])
    yy = np.linspace(0, 1, h)[:, None, None]
    xx = np.linspace(-1, 1, w)[None, :, None]
    vign = 1 - 0.35 * (xx ** 2) - 0.3 * ((yy - 0.5) * 2) ** 2
    scene.a[:, :, :3] = np.clip(arr * vign, 0, 255).astype(np.uint8)
    # the title, the line under the number and the closing line are written by the game
    # the middle stays clear for the seconds the garden lasted
    cx0, cy0, cx1, cy1 = 160, 100, 320, 196
    for y in range(cy0, cy1):
        for x in range(cx0, cx1):
            corner = (x in (cx0, cx1 - 1)) and (y in (cy0, cy1 - 1))
            if not corner:
                scene.a[y, x, :3] = (scene.a[y, x, :3].astype(float) * 0.35 + np.array([12, 8, 16])).astype(np.uint8)
    scene.rect(cx0 + 1, cy0, cx1 - 2, cy0, P['r1'])
    scene.rect(cx0 + 1, cy1 - 1, cx1 - 2, cy1 - 1, P['r1'])
    scene.rect(cx0, cy0 + 1, cx0, cy1 - 2, P['r1'])
    scene.rect(cx1 - 1, cy0 + 1, cx1 - 1, cy1 - 2, P['r1'])
    return scene.upscale(4).image()


def write_all(out, level):
    for name, s in icon_sheets().items():
        save_png(s, os.path.join(out, 'Thornpop', name))
    save_png(cursor(), os.path.join(out, 'CatpawMouseScale.png'))
    save_png(button('sprout'), os.path.join(out, 'Play.png'))
    save_png(button('cog'), os.path.join(out, 'Options.png'))
    save_png(button('door'), os.path.join(out, 'Exit.png'))
    plants = {k: sprites.plant_sheet(k) for k in sprites.KINDS}
    farmer = sprites.farmer_sheet()
    cow = sprites.cow_sheet()
    save_png(start_screen(level, plants, farmer, cow), os.path.join(out, 'Startscreen.png'), palette=True)
    save_png(end_screen(level, plants, cow), os.path.join(out, 'Endscreen.png'), palette=True)
    fonts = os.path.join(out, 'Fonts')
    os.makedirs(fonts, exist_ok=True)
    shutil.copyfile(FONT_REGULAR, os.path.join(fonts, 'arial.ttf'))
    shutil.copyfile(FONT_LICENSE, os.path.join(fonts, 'LICENSE-LiberationSans.txt'))

"""The application icon: the pea of the plant folk, smiling.

A desktop shows it from 16 px up, where the 32 px sprite shrunk would blur
its face, so the smallest size is drawn on its own pixel grid; the others are
the sprite or that drawing enlarged by whole pixels, and the scalable icon is
the sprite's pixels as SVG squares.
"""
import os

from canvas import Canvas, P
import sprites

SIZES = (16, 32, 48, 64, 128, 256)
# The one the game sets on its window, which window managers scale to their own sizes.
WINDOW = 64
NAME = 'peaflare'


def _small():
    """16 x 16: the pea's round body, its sprout and its face, one pixel each."""
    c = Canvas(16, 16)
    body = Canvas(16, 16)
    body.shaded_ellipse(8, 10, 6.0, 5.0, P['g4'], P['g3'], P['g5'])
    sprites.stamp(c, body)
    sprout = Canvas(16, 16)
    sprout.vline(8, 3, 5, P['g2'])
    sprout.rect(5, 3, 7, 4, P['g3'])
    sprout.put(4, 3, P['g3'])
    sprout.rect(9, 2, 10, 3, P['g3'])
    sprout.put(11, 2, P['g3'])
    sprites.stamp(c, sprout)
    ink = P['ink']
    c.vline(5, 9, 10, ink)
    c.vline(10, 9, 10, ink)
    c.put(6, 12, ink)
    c.hline(7, 8, 13, ink)
    c.put(9, 12, ink)
    c.put(4, 11, P['pk1'])
    c.put(11, 11, P['pk1'])
    c.outline(ink)
    return c


def _large():
    """32 x 32: the pea's standing sprite, centred."""
    frame = sprites.plant_frame('Pea')
    ys, xs = frame.a[:, :, 3].nonzero()
    dx = (frame.w - 1 - xs.min() - xs.max()) // 2
    dy = (frame.h - 1 - ys.min() - ys.max()) // 2
    return frame.shifted(dx, dy)


def icon(size):
    base = _small() if size % 32 else _large()
    return base.upscale(size // base.w)


def svg(canvas):
    """One square per run of equal pixels in a row, edges kept sharp."""
    rects = []
    for y in range(canvas.h):
        x = 0
        while x < canvas.w:
            colour = tuple(int(v) for v in canvas.a[y, x])
            end = x + 1
            while end < canvas.w and tuple(int(v) for v in canvas.a[y, end]) == colour:
                end += 1
            if colour[3]:
                opacity = '' if colour[3] == 255 else ' fill-opacity="%.3f"' % (colour[3] / 255)
                rects.append('<rect x="%d" y="%d" width="%d" height="1" fill="#%02x%02x%02x"%s/>'
                             % ((x, y, end - x) + colour[:3] + (opacity,)))
            x = end
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
            'shape-rendering="crispEdges">\n%s\n</svg>\n'
            % (canvas.w * 8, canvas.h * 8, canvas.w, canvas.h, '\n'.join(rects)))


def write_all(assets, desktop, save_png):
    """The window's icon into the game's files, every size for the desktop beside them."""
    os.makedirs(os.path.join(assets, 'Icons'), exist_ok=True)
    save_png(icon(WINDOW), os.path.join(assets, 'Icons', '%s-%d.png' % (NAME, WINDOW)))
    os.makedirs(desktop, exist_ok=True)
    for size in SIZES:
        save_png(icon(size), os.path.join(desktop, '%s-%d.png' % (NAME, size)))
    with open(os.path.join(desktop, NAME + '.svg'), 'w') as f:
        f.write(svg(_large()))

"""Checks the written assets for what the generator alone knows: the sizes it draws its
pictures and icons at, that each map's tilesets describe the images written beside it, and
that each map holds the beds and cows of its layout. Whether a level plays is the game's to
say: peaflare-levelcheck reads every map with the game's own reader and rules.

Each check returns a list of problems; empty means all is well.
"""
import json
import os
import subprocess

from PIL import Image

from icons import SIZES as ICON_SIZES
from map import N, TS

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


def check_levels(root, layouts, levelcheck):
    """Each level as the generator laid it out, then as the game's checker reads it.
    `levelcheck` is the checker's path, none when it is not built; it takes the objects'
    textures from its own game's folder."""
    out = []
    for layout in layouts:
        path = os.path.join(root, 'Tiled', layout.file)
        problems = check_layout(path, layout)
        if levelcheck:
            problems += run_levelcheck(levelcheck, path)
        out += ['%s: %s' % (layout.file, p) for p in problems]
    if not levelcheck:
        out.append('peaflare-levelcheck is not built (cmake --build build) nor named with --levelcheck: '
                   'the levels are not checked')
    return out


def check_layout(path, layout):
    out = []
    with open(path) as f:
        m = json.load(f)
    if (m.get('width'), m.get('height')) != (N, N):
        out.append('the map is not %d x %d tiles' % (N, N))
    for ts in m['tilesets']:
        img = os.path.join(os.path.dirname(path), ts['image'])
        with Image.open(img) as im:
            if im.size != (ts['imagewidth'], ts['imageheight']):
                out.append('tileset %s size differs from its image' % ts['name'])
            if im.size[0] % TS or im.size[1] % TS:
                out.append('tileset %s is not a whole number of tiles' % ts['name'])
        if ts['tilecount'] != (ts['imagewidth'] // TS) * (ts['imageheight'] // TS):
            out.append('tileset %s tilecount' % ts['name'])
    objects = [o for layer in m['layers'] for o in layer.get('objects', [])]
    patches = [o for o in objects if o['type'] == 'Patch']
    cows = [o for o in objects if o['type'] == 'Cow']
    if len(patches) != len(layout.patches):
        out.append('need %d patches' % len(layout.patches))
    if len(cows) != len(layout.cows):
        out.append('need %d cows' % len(layout.cows))
    return out


def run_levelcheck(levelcheck, path):
    """The checker's Problem: lines, and its verdict when it finds the level unplayable."""
    try:
        done = subprocess.run([levelcheck, '--', path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              universal_newlines=True)
    except OSError as error:
        return ['cannot run %s: %s' % (levelcheck, error.strerror)]
    lines = done.stdout.splitlines()
    out = [line[len('Problem: '):] for line in lines if line.startswith('Problem: ')]
    if done.returncode != 0 and not out:
        out.append('peaflare-levelcheck exits with %d: %s' % (done.returncode, lines[-1] if lines else ''))
    return out

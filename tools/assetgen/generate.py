"""Writes every file the game loads under Engine/Assets/, and the desktop's
icons under data/icons/.

    python3 tools/assetgen/generate.py [--out DIR] [--icons DIR] [--only NAMES] [--check]
                                       [--levelcheck PROGRAM]

Deterministic: the same inputs give the same bytes. The levels are checked by the game's
peaflare-levelcheck, from the build tree unless --levelcheck names another.
"""
import argparse
import os
import shutil
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import check  # noqa: E402
import icons  # noqa: E402
import images  # noqa: E402
import levels  # noqa: E402
import map as level  # noqa: E402
import music  # noqa: E402
import sounds  # noqa: E402
import sprites  # noqa: E402
from canvas import save_png  # noqa: E402

PARTS = ('images', 'sprites', 'icons', 'level', 'sounds', 'music')


def built_levelcheck():
    built = os.path.join(HERE, '..', '..', 'build', 'bin', 'peaflare-levelcheck')
    return os.path.abspath(built) if os.access(built, os.X_OK) else shutil.which('peaflare-levelcheck')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', default=os.path.join(HERE, '..', '..', 'Engine', 'Assets'))
    ap.add_argument('--icons', default=os.path.join(HERE, '..', '..', 'data', 'icons'),
                    help="where the desktop's icons go (the window's goes with the other files)")
    ap.add_argument('--only', default=','.join(PARTS))
    ap.add_argument('--check', action='store_true', help='only check the files already written')
    ap.add_argument('--levelcheck', default=built_levelcheck(),
                    help="the game's level checker (default: the build tree's, else the one on PATH)")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    only = set(args.only.split(','))
    if not args.check:
        for d in ('Characters', 'Thornpop', 'Tiled', 'Sounds', 'Fonts'):
            os.makedirs(os.path.join(out, d), exist_ok=True)
        lv = None
        if 'level' in only or 'images' in only:
            lv = level.Level(levels.SHIPPED)
        if 'sprites' in only:
            save_png(sprites.farmer_sheet(), os.path.join(out, 'Characters', 'Farmer.png'))
            save_png(sprites.cow_sheet(), os.path.join(out, 'Characters', 'Cow.png'))
            for kind in sprites.KINDS:
                save_png(sprites.plant_sheet(kind), os.path.join(out, 'Thornpop', kind + '.png'))
        if 'icons' in only:
            icons.write_all(out, os.path.abspath(args.icons), save_png)
        if 'level' in only:
            save_png(lv.terrain_img, os.path.join(out, 'Tiled', 'terrain.png'))
            save_png(lv.props_img, os.path.join(out, 'Tiled', 'props.png'))
            for layout in levels.LEVELS:
                made = lv if layout is levels.SHIPPED else level.Level(layout)
                with open(os.path.join(out, 'Tiled', layout.file), 'w') as f:
                    f.write(level.dump(made.tmj()))
        if 'images' in only:
            images.write_all(out, lv)
        if 'sounds' in only:
            sounds.write_all(os.path.join(out, 'Sounds'))
        if 'music' in only:
            music.write_all(os.path.join(out, 'Sounds'))
    problems = check.check_images(out) + check.check_icons(os.path.abspath(args.icons)) + check.check_levels(out, levels.LEVELS, args.levelcheck)
    for p in problems:
        print('problem: ' + p)
    print('assets in %s: %s' % (out, 'ok' if not problems else '%d problems' % len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())

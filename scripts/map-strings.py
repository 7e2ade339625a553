#!/usr/bin/env python3
"""Writes a gettext template of the words a level's map shows the player:
the map's "title" and "description" properties, from every .tmj in the
folder given (none when it does not exist). xgettext does not read JSON."""
import json
import os
import sys


def quoted(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"'


def main(folder):
    found = {}
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if not name.endswith('.tmj'):
                continue
            path = os.path.join(folder, name)
            try:
                with open(path, encoding='utf-8') as f:
                    level = json.load(f)
            except (OSError, ValueError) as error:
                sys.exit('map-strings: cannot read %s: %s' % (path, error))
            for prop in level.get('properties') or []:
                if prop.get('name') in ('title', 'description') and isinstance(prop.get('value'), str) \
                        and prop['value']:
                    found.setdefault(prop['value'], []).append('%s:%s' % (path, prop['name']))
    print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
    for text, places in found.items():
        print('#: ' + ' '.join(places))
        print('msgid ' + quoted(text))
        print('msgstr ""\n')


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'Engine/Assets/Tiled')

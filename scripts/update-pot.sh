#!/usr/bin/env bash
# Makes po/peaflare.pot, the template of every translation, from the words
# the game shows: the sources' tr()/trn() calls, the desktop entry (whose name
# and summary the AppStream metadata shares), and the "title" and
# "description" properties of the maps under Engine/Assets/Tiled/.
# Then brings every po/<lang>.po up to date with it (msgmerge).
#   scripts/update-pot.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find src -name '*.cpp' | LC_ALL=C sort >"$work/sources"
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=tr --keyword=trn:1,2 \
  --add-comments=TRANSLATORS: --sort-by-file --files-from="$work/sources" -o "$work/code.pot"
xgettext --language=Desktop -o "$work/desktop.pot" data/peaflare.desktop
python3 scripts/map-strings.py Engine/Assets/Tiled >"$work/maps.pot"

msgcat --use-first "$work/code.pot" "$work/desktop.pot" "$work/maps.pot" -o "$work/all.pot"
# The template's header, as gettext's tools expect it.
xgettext --from-code=UTF-8 --language=PO --package-name=peaflare --msgid-bugs-address=https://github.com/peaflare/peaflare/issues \
  --copyright-holder="The Peaflare developers" -o po/peaflare.pot "$work/all.pot"

while read -r lang; do
  [[ -z $lang || $lang == \#* ]] && continue
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "po/$lang.po" po/peaflare.pot
done <po/LINGUAS

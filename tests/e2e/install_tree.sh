#!/usr/bin/env bash
# `cmake --install` into an empty prefix gives the tree a packager expects:
# the three programs (not the benchmark or the tests), the game's files, the
# manual pages (rendered without a warning), the desktop entry, the icons at
# their sizes, the AppStream metadata and the documents; the installed programs
# find the installed data from another working directory, and the desktop entry
# and metadata pass their validators where those are installed. The uninstall
# target then removes all of it but the player's records beside it.
#   tests/e2e/install_tree.sh BIN_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: install_tree.sh BIN_DIR}" && pwd)
build=$(dirname "$bin")
source_dir=$(cd "$here/../.." && pwd)
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require xdotool import compare composite identify
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 || { cat "$work/install.txt" >&2; fail "cmake --install failed"; }

programs=(peaflare peaflare-levelcheck peaflare-autoplay)
for program in "${programs[@]}"; do
  [[ -x $prefix/bin/$program ]] || fail "bin/ lacks $program"
done
extra=$(ls "$prefix/bin" | grep -v -x -e peaflare -e peaflare-levelcheck -e peaflare-autoplay)
[[ -z $extra ]] || fail "bin/ holds more than the three programs: $extra"
pass "bin/ holds peaflare, peaflare-levelcheck and peaflare-autoplay only"

version=$("$bin/peaflare" --version | sed 's/^peaflare //')
for program in "${programs[@]}"; do
  page=$prefix/share/man/man6/$program.6
  [[ -s $page ]] || fail "no manual page for $program"
  groff -ww -z -man "$page" 2>"$work/groff.txt" || fail "groff cannot format $program.6"
  [[ ! -s $work/groff.txt ]] || { cat "$work/groff.txt" >&2; fail "groff warns on $program.6"; }
  MANWIDTH=80 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man-warnings.txt" || fail "man -l $program.6 failed"
  [[ ! -s $work/man-warnings.txt ]] || { cat "$work/man-warnings.txt" >&2; fail "man -l warns on $program.6"; }
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
    grep -q "^$section" "$work/man.txt" || fail "$program.6 has no $section section"
  done
  grep -q "Peaflare $version" "$work/man.txt" || fail "$program.6 does not name version $version"
done
pass "the manual pages of the three programs render without a warning, with their sections and the version"
man -l "$prefix/share/man/man6/peaflare.6" 2>/dev/null | grep -q "^KEYS" || fail "peaflare.6 has no KEYS section"
for file in records.json settings.json; do
  man -l "$prefix/share/man/man6/peaflare.6" 2>/dev/null | grep -q "$file" || fail "peaflare.6 does not name $file"
done
pass "peaflare.6 lists the keys and names the records and settings files"

changelog=$(sed -n '1s/^peaflare (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
[[ $changelog == "$version" ]] || fail "debian/changelog's latest version is '$changelog', the game's is '$version'"
pass "debian/changelog's latest version is the game's, $version"

data=$prefix/share/peaflare/Engine/Assets
diff <(cd "$source_dir/Engine/Assets" && find . -type f | sort) <(cd "$data" && find . -type f | sort) >"$work/assets.diff" \
  || { cat "$work/assets.diff" >&2; fail "share/peaflare/Engine/Assets differs from Engine/Assets"; }
pass "share/peaflare/Engine/Assets holds every file of Engine/Assets"

for file in share/applications/peaflare.desktop share/metainfo/io.github.peaflare.Peaflare.metainfo.xml \
  share/icons/hicolor/scalable/apps/peaflare.svg \
  share/doc/peaflare/LICENSE share/doc/peaflare/ASSETS-LICENSE.md share/doc/peaflare/LICENSE-LiberationSans.txt \
  share/doc/peaflare/levels.md; do
  [[ -s $prefix/$file ]] || fail "$file is not installed"
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/peaflare.png
  [[ -s $icon ]] || fail "no ${size} px icon"
  actual=$(identify -format '%wx%h' "$icon") || fail "the ${size} px icon cannot be read"
  [[ $actual == "${size}x${size}" ]] || fail "the ${size} px icon is $actual"
done
pass "desktop entry, metainfo, icons at 16 to 256 px and the scalable one, licences and the level guide"

for lang in de es fr pt_BR ru zh_CN; do
  [[ -s $prefix/share/locale/$lang/LC_MESSAGES/peaflare.mo ]] || fail "no $lang translation under share/locale"
done
grep -qx 'Name\[de\]=Peaflare' "$prefix/share/applications/peaflare.desktop" \
  && grep -qx 'GenericName\[de\]=Gartenspiel' "$prefix/share/applications/peaflare.desktop" \
  || fail "the desktop entry has no German name"
grep -q '<summary xml:lang="ru">' "$prefix/share/metainfo/io.github.peaflare.Peaflare.metainfo.xml" \
  || fail "the metainfo has no Russian summary"
pass "the translations under share/locale, and the desktop entry and metainfo translated"

metainfo=$prefix/share/metainfo/io.github.peaflare.Peaflare.metainfo.xml
for control in keyboard pointing gamepad; do
  grep -q "<control>$control</control>" "$metainfo" || fail "the metainfo does not name the $control among the controls"
done
grep -q '<display_length compare="ge">800</display_length>' "$metainfo" \
  || fail "the metainfo does not name the smallest display the screens fit, 800 px on its shortest side"
pass "the metainfo names the keyboard, the pointer and the gamepad, and a display of at least 800 px"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/peaflare.desktop" || fail "the desktop entry is not valid"
  pass "desktop-file-validate accepts the desktop entry"
else
  echo "skipped: desktop-file-validate is not installed (scripts/install-deps.sh --test)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/io.github.peaflare.Peaflare.metainfo.xml" \
    || fail "appstreamcli does not accept the metainfo"
  grep -q "<release version=\"$version\"" \
    "$prefix/share/metainfo/io.github.peaflare.Peaflare.metainfo.xml" || fail "the metainfo's release is not the game's version"
  pass "appstreamcli accepts the metainfo, whose release is the game's version"
else
  echo "skipped: appstreamcli is not installed (scripts/install-deps.sh --test)"
fi

# From a folder that is neither the build tree nor the prefix.
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere" || fail "cannot enter $elsewhere"
[[ $("$prefix/bin/peaflare" --version) == $("$bin/peaflare" --version) ]] || fail "the installed game's version differs"
"$prefix/bin/peaflare-levelcheck" "$data/Tiled/game.tmj" >"$work/levelcheck.txt"
status=$?
((status == 0)) || { cat "$work/levelcheck.txt" >&2; fail "peaflare-levelcheck on the installed level exited with status $status"; }
if grep -F "Note: object types file" "$work/levelcheck.txt" >&2; then
  fail "the installed peaflare-levelcheck did not find the installed object types file"
fi
pass "the installed peaflare-levelcheck finds the installed level playable, with its kinds' defaults"

compose_start_screen "$data" "$work/start-expected.png"
start_game_in "$elsewhere" "$prefix/bin/peaflare"
wait_for_screen start-expected 0.03
xdotool key Escape
expect_clean_exit "Escape in the installed game"
pass "the installed game starts from another folder with its files found, and Escape ends it with status 0"

# The uninstall leaves the player's records, a renamed unreadable one and the
# settings, which the game keeps beside or apart from its files.
records=$prefix/share/peaflare
printf '{"best":12}\n' >"$records/records.json"
printf 'broken' >"$records/records.json.bad-20261219T080000"
mkdir -p "$prefix/config/peaflare" && printf '{}\n' >"$prefix/config/peaflare/settings.json"
(cd "$source_dir" && cmake --build "$build" --target uninstall) >"$work/uninstall.txt" 2>&1 \
  || { cat "$work/uninstall.txt" >&2; fail "the uninstall target failed"; }
left=$(cd "$prefix" && find . ! -type d | sort)
expected=$(printf '%s\n' ./config/peaflare/settings.json ./share/peaflare/records.json \
  ./share/peaflare/records.json.bad-20261219T080000)
[[ $left == "$expected" ]] || fail "after the uninstall the prefix holds: $left"
[[ $(cat "$records/records.json") == '{"best":12}' ]] || fail "the uninstall changed records.json"
[[ ! -e $records/Engine && ! -e $prefix/share/doc/peaflare ]] || fail "the uninstall left the game's own folders"
pass "the uninstall removes every installed file and the game's emptied folders, and leaves the records and settings"

echo "e2e: all checks passed"

#!/usr/bin/env bash
# Tries the Windows build as a player would, under Wine on a virtual display:
# builds the zip (scripts/windows-package.sh), unpacks it into a fresh Wine
# prefix, in a folder whose name has letters outside every code page, runs
# the unit tests built for Windows there (the platform's own first), then
# plays the game: the start screen as on Linux, the keyboard alone into a
# garden and walking, the pause menu, Escape ending it with status 0,
# settings.json in AppData after F11 and records.json after a short game.
#   scripts/windows-test.sh              all of it
#   scripts/windows-test.sh --play-only  the zip and the game, not the unit tests
# Not part of the README's test command: it needs Wine and a cross build.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
play_only=false
[[ ${1:-} == --play-only ]] && play_only=true
source "$root/scripts/windows-libs.sh"
# The checks below say what failed themselves, as the end-to-end scripts do.
set +e
windows_install_deps --test || exit 1
"$root/scripts/windows-package.sh" --tests || exit 1

version=$(sed -n 's/^project(Peaflare VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=peaflare-$version-windows-x64
zip=$root/dist/$name.zip
tests_exe=$root/build-windows/game/bin/peaflare-tests.exe
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)

# Where a failure keeps its screenshots (e2e-failure/).
bin=$root/build-windows
# shellcheck source=../tests/e2e/lib/game.sh
source "$root/tests/e2e/lib/game.sh"
# The game reads the AppData of its Wine prefix; the Linux folders mean nothing to it.
unset XDG_DATA_HOME XDG_CONFIG_HOME LANGUAGE
# Wine names the files of Linux in the locale's encoding: UTF-8, for the folder named in three scripts.
export LANG=C.UTF-8
export ALSOFT_DRIVERS=null
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
started=$SECONDS

# Wine's desktop starts with the prefix's first program and stays as long as
# its server does: started without the display, no window could open later.
start_screen 1920x1080
"$wine" wineboot --init >"$work/wineboot.txt" 2>&1
wineserver -w 2>/dev/null || "$(dirname "$wine")/wineserver" -w
user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n 1)
appdata="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Peaflare"
[[ -n $user ]] || fail "the fresh Wine prefix has no user folder"
pass "a fresh Wine prefix"

place="$WINEPREFIX/drive_c/Spiele Gärtner 花园"
mkdir -p "$place"
unzip -q "$zip" -d "$place" || fail "cannot unpack $zip"
game_dir="$place/$name"
[[ -f $game_dir/peaflare.exe ]] || fail "the zip holds no $name/peaflare.exe"
pass "the zip unpacks into a folder named in three scripts"

subsystem() { "$host-objdump" -p "$1" | sed -n 's/^Subsystem.*(\(.*\))$/\1/p'; }
[[ $(subsystem "$game_dir/peaflare.exe") == "Windows GUI" ]] || fail "peaflare.exe is not a GUI program"
[[ $(subsystem "$game_dir/peaflare-levelcheck.exe") == "Windows CUI" ]] || fail "peaflare-levelcheck.exe is not a console program"
shown=$(cd "$game_dir" && "$wine" peaflare.exe --version 2>/dev/null | tr -d '\r')
[[ $shown == "peaflare $version" ]] || fail "peaflare.exe --version printed \"$shown\""
(cd "$game_dir" && "$wine" peaflare.exe --help 2>/dev/null) | grep -q -- '--window' || fail "peaflare.exe --help printed no usage"
pass "a GUI program whose --help and --version still print"


# The unit tests see the unpacked game's files (the fonts, the translations)
# from a folder beside them, as they see bin/ in a Linux build tree.
run_tests() {
  # At most 20 MB of what they print: a test that floods must not fill the disk.
  (cd "$game_dir/bin" && WINEPATH="$game_dir" timeout 1200 "$wine" peaflare-tests.exe "$@" 2>&1) \
    | head -c 20000000 >"$work/tests.txt"
  local status=${PIPESTATUS[0]}
  cp "$work/tests.txt" "$root/build-windows/tests-under-wine.txt"
  grep -E '^\[  (PASSED|FAILED) ' "$work/tests.txt"
  if ((status != 0)); then
    grep -B20 '^\[  FAILED  \]' "$work/tests.txt" | head -n 200 >&2
    fail "the unit tests under Wine ($*) ended with status $status"
  fi
}
# Tests that hold a Linux file system's ways as the rule, not the game's
# behaviour: names joined with "/" as written (Windows joins with "\"),
# symbolic links, "/srv" as an absolute folder, names holding a line break,
# std::filesystem::copy over a folder that exists, pad mappings for
# "platform:Linux", which SDL on Windows rightly passes over. The tap test's outline
# finds a window of no size under Wine and floods the output.
linux_only_tests='TiledTilesets.ReadsExternalJsonTilesetsBesideTheMap:TemplateTest.*:TiledFields.ReadsTextPropertiesAndTakesAFilePropertyFromItsFilesFolder'
linux_only_tests+=':MapLoaderTextures.ATilesetImageNamedWithANewlineIsToldInOneLineEach:ShippedTiledTypesTest.AMapMadeInTiledWithTheShippedKindsPlays'
linux_only_tests+=':ConfigFolderTest.*:GamepadsTest.TheConfigFoldersMappingsAreAddedToSdls:GamepadsTest.TheFilesMappingTakesEffectForAPadPluggedInBeforeItArrived'
linux_only_tests+=':PlayWithoutPlantsTest.*:TapScenarioTest.*'
if ! $play_only; then
  mkdir -p "$game_dir/bin"
  cp "$tests_exe" "$game_dir/bin/"
  platform_tests='Windows*:AtomicFile*:SmallFile*:HomeFolder*:GameFolder*:FolderLock*:PrintedName*:MessageCatalogue*'
  run_tests --gtest_filter="$platform_tests"
  pass "the platform's unit tests pass under Wine"
  run_tests --gtest_filter="-$platform_tests:$linux_only_tests"
  pass "the other unit tests built for Windows pass under Wine"
  rm -rf "$game_dir/bin"
fi

# The pointer first goes where it points at no button: the unit tests and the
# window switch leave it anywhere, and a button under it takes the focus.
play() {
  xdotool mousemove 0 0
  start_game_in "$game_dir" "$wine" peaflare.exe "$@"
}
# Escape to the game's window, which takes the keyboard first: without a
# window manager a window made anew (F11) need not have it. Sent again until
# the game ends, in case it came before the window could take it.
quit() {
  local deadline=$((SECONDS + 30)) shown
  while kill -0 "$game_pid" 2>/dev/null && ((SECONDS < deadline)); do
    shown=$(xdotool search --onlyvisible --name '^Peaflare$' 2>/dev/null | head -n 1)
    [[ -n $shown ]] && xdotool windowfocus "$shown" 2>/dev/null
    xdotool key Escape
    sleep 2
  done
  wait_for_exit "$1" 1
}
# Wine's own lines on standard error are not the game's.
game_said() { grep -v -e '^Setting vertical sync not supported$' -e '^wine' -e '^[0-9a-f]*:err:' "$work/stderr.txt"; }

screen_wait=60
compose_start_screen "$game_dir/Engine/Assets" "$work/start-expected.png"
play
wait_for_screen start-expected 0.03
cp "$work/screen.png" "$work/start.png"
pass "the start screen is the Linux one (difference $shown_difference)"

xdotool key Return
wait_for_change_from start
pass "Return on Play shows the choice of garden (difference $shown_difference)"
choose_garden
pass "Return there opens the garden (difference $shown_difference)"
screenshot level
hold_key_until Right moved_from level
pass "the right arrow walks the farmer (difference $shown_difference)"

# The pause menu is a panel over the garden, which stands still under it.
differs_from() {
  screenshot screen
  shown_difference=$(difference screen "$1")
  [[ -n $shown_difference ]] && ! below "$shown_difference" 0.02
}
wait_until_differs_from() {
  local deadline=$((SECONDS + screen_wait))
  until differs_from "$1"; do
    game_still_runs "waiting for the screen to change from $1"
    ((SECONDS < deadline)) || fail "the screen did not change from $1 (difference $shown_difference)"
    sleep 0.2
  done
}
screenshot walking
xdotool key p
wait_until_differs_from walking
sleep 1
screenshot paused
screenshot screen
[[ $(difference screen paused) == 0 ]] || fail "the garden went on under the pause menu"
pass "P shows the pause menu, and the garden stands still under it"
xdotool key p
wait_until_differs_from paused
pass "P again plays on (difference $shown_difference)"

xdotool key F11
deadline=$((SECONDS + 30))
until [[ -f $appdata/settings.json ]]; do
  game_still_runs "waiting for settings.json in AppData"
  ((SECONDS < deadline)) || fail "no settings.json in AppData 30 s after F11"
  sleep 0.2
done
grep -q '"fullscreen": *false' "$appdata/settings.json" || fail "settings.json does not hold the window F11 chose"
pass "F11 writes settings.json in %APPDATA%\\Peaflare"
quit "Escape in the garden"
[[ -z $(game_said) ]] || fail "the game reported on standard error: $(game_said | head -n 3)"
pass "Escape ends the game with status 0 and no message"
[[ -f $appdata/peaflare.log && ! -s $appdata/peaflare.log ]] || fail "no empty peaflare.log in AppData after a clean run"
pass "the run's log is there, and empty"

# A short game: the shipped garden with three beds, the fewest a game starts
# with, so the first plant lost ends it.
data="$place/short garden"
mkdir -p "$data"
cp -r "$game_dir/Engine" "$data/Engine"
python3 - "$game_dir/Engine/Assets/Tiled/game.tmj" "$data/Engine/Assets/Tiled/game.tmj" <<'PY' || fail "cannot make the three-bed level"
import json, sys
level = json.load(open(sys.argv[1]))
for layer in level["layers"]:
    if layer.get("type") == "objectgroup":
        layer["objects"] = [o for o in layer["objects"]
                            if o.get("type", o.get("class")) != "Patch" or o.get("name") in ("Patch1", "Patch2", "Patch3")]
json.dump(level, open(sys.argv[2], "w"))
PY
rm -f "$appdata/records.json"
# Full screen again, which the F11 above left off in the settings.
play --fullscreen --datadir 'C:\Spiele Gärtner 花园\short garden'
wait_for_screen start-expected 0.03
xdotool key Return
wait_for_change_from start
choose_garden
deadline=$((SECONDS + 300))
until [[ -f $appdata/records.json ]]; do
  game_still_runs "waiting for records.json in AppData"
  ((SECONDS < deadline)) || fail "no records.json in AppData 300 s into an untended three-bed garden"
  sleep 0.5
done
python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$appdata/records.json" || fail "records.json is not JSON"
pass "the lost garden's time is in records.json in %APPDATA%\\Peaflare"
quit "Escape after the short game"
pass "Escape ends it with status 0"

echo "windows-test: all checks passed in $((SECONDS - started)) s"

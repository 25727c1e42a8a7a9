#!/bin/sh
# Cross-builds tarvold.exe, runs the end-to-end suite on it under Wine, its
# console check on a pseudo-terminal (tests/wine/console_check.sh) and the
# attributes that an update keeps (tests/wine/update_keeps_attributes.sh),
# names in any script without the UTF-8 code page
# (tests/wine/names_without_code_page.sh), then
# generates every skeleton, builds it for 64-bit and 32-bit Windows and runs
# both builds under Wine (with its 32-bit part) in a virtual display
# (tests/wine/skeleton_runs.sh). The suite uses a throwaway Wine prefix and
# keeps its wineserver alive meanwhile, so that each run of the program
# takes milliseconds instead of a second; that server is ended before the
# skeletons run, which make a prefix of their own inside the display.
#
#   tests/wine/run_all.sh        (from the top of the repository)
set -eu
cd "$(dirname "$0")/../.."

cmake --preset windows
cmake --build --preset windows

WINEDEBUG=-all
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-wine-XXXXXX")/prefix
export WINEDEBUG WINEPREFIX
trap 'wineserver -k 2>/dev/null || true; rm -rf "$(dirname "$WINEPREFIX")"' EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i > /dev/null 2>&1

cmake --preset wine
cmake --build --preset wine
retries=build/wine/e2e-retries.log
rm -f "$retries"
suite=0
ctest --preset wine || suite=$?
count=0
[ -f "$retries" ] && count=$(wc -l < "$retries")
echo "Wine: $count run(s) of the suite tried again because Wine never started the program"
[ "$count" -eq 0 ] || cat "$retries"
[ "$suite" -eq 0 ] || exit "$suite"
tests/wine/console_check.sh build/windows/tarvold.exe
tests/wine/update_keeps_attributes.sh build/windows/tarvold.exe
cmake --build --preset windows --target tarvold_without_code_page
tests/wine/names_without_code_page.sh build/windows/tarvold_without_code_page.exe
# The program of the build tree finds the source tree's skeletons, as the
# Linux one does.
tree=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-tree-XXXXXX")
(cd "$tree" && wine "$OLDPWD/build/windows/tarvold.exe" myapp gui > console 2>/dev/null) ||
    { cat "$tree/console"; echo "FAIL: the build tree's tarvold.exe did not run on gui"; exit 1; }
grep -q 'samples\\gui\\TARVOLD.DAT' "$tree/console" && [ -s "$tree/myapp.C" ] ||
    { cat "$tree/console"; echo "FAIL: the build tree's tarvold.exe did not find the source tree's gui"; exit 1; }
rm -rf "$tree"
echo "the build tree's tarvold.exe finds the source tree's skeletons"
wineserver -k
wineserver -w 2>/dev/null || true

tests/wine/skeleton_runs.sh "$PWD/build/wine/tarvold" "$PWD/samples" "$PWD/build/wine/windows"

#!/bin/sh
# Checks the Windows zip as a user gets it: tarvold.exe carries no debug
# sections, its version information and its manifest; unpacked, it finds
# its skeletons in the zip's own share\tarvold and, under Wine, makes the
# same files, byte for byte, as the Linux program given.
#
#   tests/wine/zip_check.sh ZIP LINUX_TARVOLD
set -eu
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
linux=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")

fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-zip-XXXXXX")
WINEDEBUG=-all
WINEPREFIX=$work/prefix
export WINEDEBUG WINEPREFIX
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

cd "$work"
unzip -q "$zip" -d unpacked
top=$(ls unpacked)
[ "$(echo "$top" | wc -l)" -eq 1 ] || fail "the zip holds more than one top folder"
root=$work/unpacked/$top
# The skeletons that the Linux program finds in the sources: the zip holds
# each of them.
shipped=$(XDG_DATA_HOME=$work/none XDG_DATA_DIRS=$work/none "$linux" --list | tr -d '\r' |
    awk '/^[^ ]/ { print $1 }' | sort -u | tr '\n' ' ')
[ -n "$shipped" ] || fail "the Linux program lists no skeleton"
for file in bin/tarvold.exe README.md LICENSE tarvold.1.txt; do
    [ -s "$root/$file" ] || fail "the zip lacks $file"
done
for skeleton in $shipped; do
    [ -s "$root/share/tarvold/$skeleton/TARVOLD.DAT" ] || fail "the zip lacks the skeleton $skeleton"
done
exe=$root/bin/tarvold.exe
x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug' && fail "tarvold.exe holds debug sections"
resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc)
echo "$resources" | grep -q '^1 24 /\* RT_MANIFEST \*/' || fail "tarvold.exe has no manifest"
echo "$resources" | grep -q 'VALUE "FileVersion", "2.0"' || fail "tarvold.exe has no version information"
for setting in 'level=""asInvoker""' '>UTF-8</activeCodePage>' '>true</longPathAware>' \
               '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
    echo "$resources" | grep -q "$setting" || fail "the manifest lacks $setting"
done

mkdir -p "$WINEPREFIX"
wineboot -i > /dev/null 2>&1
wineserver -w

# The same run on both systems, each in a folder of its own.
mkdir windows linux
(cd windows && wine "$exe" myapp gui > ../windows.console) || fail "tarvold.exe myapp gui failed"
(cd linux && "$linux" myapp gui > ../linux.console) || fail "tarvold myapp gui failed"
grep -q 'Template file: .*share\\tarvold\\gui\\TARVOLD.DAT' windows.console ||
    { cat windows.console; fail "tarvold.exe did not read the zip's own gui skeleton"; }
diff -r windows linux || fail "tarvold.exe and the Linux program made different files"
[ "$(ls windows | wc -l)" -ge 7 ] || fail "tarvold.exe made too few files: $(ls windows)"
# The consoles differ only in the template's path.
grep -v '^Template file: ' windows.console > windows.rest
grep -v '^Template file: ' linux.console > linux.rest
cmp -s windows.rest linux.rest || { diff windows.rest linux.rest; fail "the consoles differ"; }
listed=$(wine "$exe" --list | tr -d '\r' | awk '/^[^ ]/ { print $1 }' | tr '\n' ' ')
[ "$listed" = "$shipped" ] || fail "tarvold.exe --list gave: $listed, not $shipped"
echo "the zip's tarvold.exe under Wine made the files of the Linux program: $(ls windows | tr '\n' ' ')"

# One's own skeleton in %APPDATA%\tarvold is found first, and hides the
# shipped one of the same name.
appdata=$(wine cmd /c 'echo %APPDATA%' 2> /dev/null | tr -d '\r')
appdata_unix=$(winepath -u "$appdata" 2> /dev/null)
[ -n "$appdata_unix" ] || fail "no %APPDATA% under Wine"
mkdir -p "$appdata_unix/tarvold/gui"
printf 'My own gui\r\n$BEGIN C\r\nmine\r\n$END\r\n' > "$appdata_unix/tarvold/gui/TARVOLD.DAT"
mkdir own-run
(cd own-run && wine "$exe" myapp gui > ../own.console) || fail "tarvold.exe myapp gui failed with one's own gui"
[ "$(cat own-run/myapp.C)" = "mine$(printf '\r')" ] || fail "the gui of %APPDATA% was not read: $(cat own.console)"
wine "$exe" --list | tr -d '\r' > own.list
grep -q 'share\\tarvold\\gui\\TARVOLD.DAT (hidden: a folder above has gui too)$' own.list ||
    fail "--list does not mark the shipped gui hidden: $(cat own.list)"
rm -rf "$appdata_unix/tarvold"
echo "one's own skeleton in the tarvold folder of %APPDATA% is found first, the shipped one marked hidden"

# Unpacked under a folder of 230 characters, past the old limit of 260 for
# every skeleton's path, it finds its skeletons all the same and makes the
# same files.
# Started by Wine's 64-bit loader itself where Wine has its 32-bit part too:
# the wine command then hands a 64-bit program to the 32-bit loader, which
# cannot start one from a path past 260 characters (the program can).
wine64=wine
[ -x /usr/lib/wine/wine64 ] && wine64=/usr/lib/wine/wine64
deep=$work/$(printf 'd%.0s' $(seq 1 230))
mkdir "$deep"
unzip -q "$zip" -d "$deep"
listed=$($wine64 "$deep/$top/bin/tarvold.exe" --list | tr -d '\r' | awk '/^[^ ]/ { print $1 }' | tr '\n' ' ')
[ "$listed" = "$shipped" ] || fail "unpacked under a long folder, --list gave: $listed"
mkdir deep-run
(cd deep-run && $wine64 "$deep/$top/bin/tarvold.exe" myapp gui > /dev/null) || fail "the deep tarvold.exe failed"
diff -r deep-run linux || fail "unpacked under a long folder, tarvold.exe made other files"
echo "unpacked under a folder of 230 characters, it finds its skeletons and makes the same files"

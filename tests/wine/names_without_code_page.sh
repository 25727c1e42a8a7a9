#!/bin/sh
# Names in any script reach the program whole on a Windows that gives it no
# UTF-8 code page (before Windows 10 version 1903, which ignores the
# manifest's): the program reads its arguments wide. Run under Wine, whose
# prefix and server run_all.sh has set up, on the build's program without
# that code page in its manifest (the target tarvold_without_code_page).
#
#   names_without_code_page.sh TARVOLD_WITHOUT_CODE_PAGE_EXE
set -eu
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-code-page-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Wine reads its own command line and the Unix names in the locale's
# character set: UTF-8, as every Windows name is to the Unix side.
LANG=C.UTF-8
LC_ALL=C.UTF-8
export LANG LC_ALL
for run in "café gui" "漢 console" "Zoë_Ödön dialog"; do
    # shellcheck disable=SC2086
    set -- $run
    folder="$work/$1"
    mkdir -p "$folder"
    status=0
    (cd "$folder" && wine "$exe" "$1" "$2") > "$work/console" 2> /dev/null || status=$?
    [ "$status" -eq 0 ] && [ -s "$folder/$1.C" ] && [ -s "$folder/$1.RC" ] ||
        { tr -d '\r' < "$work/console"; ls -a "$folder"; fail "$1 $2 gave status $status without $1.C"; }
done
echo "names in any script reach tarvold.exe whole without the UTF-8 code page"

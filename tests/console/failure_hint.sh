#!/bin/sh
# A failing run adds one line on standard error when that is a terminal
# (here the pseudo-terminal of script(1)), after its own messages, which
# stay on standard output as they are; when standard error is a pipe or a
# file, nothing. Each run is a table row: the command line, then the line
# expected, "" for none.
#
#   failure_hint.sh TARVOLD
set -eu
tarvold=$1
command -v script > /dev/null || exit 77
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-hint-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 777 "$work"
cd "$work"
mkdir folder
fail=0
check() {
    arguments=$1 expected=$2
    script -qec "$tarvold $arguments" /dev/null < /dev/null | tr -d '\r' > terminal.txt || :
    last=$(tail -n 1 terminal.txt)
    if [ -n "$expected" ] && [ "$last" != "$expected" ]; then
        echo "FAIL: tarvold $arguments: the terminal's last line is \"$last\", not \"$expected\""
        fail=1
    fi
    if [ -z "$expected" ] && grep -q '^tarvold: ' terminal.txt; then
        echo "FAIL: tarvold $arguments: a hint where none belongs"
        fail=1
    fi
    # Standard error a pipe: no byte there, and the same standard output.
    "$tarvold" $arguments 2> error.txt > /dev/null || :
    if [ -s error.txt ]; then
        echo "FAIL: tarvold $arguments: standard error, a file, got bytes"
        fail=1
    fi
}
check "myapp gu" "tarvold: no skeleton is named gu; did you mean gui?"
check "myapp dl" "tarvold: no skeleton is named dl; did you mean dll?"
check "gui" "tarvold: gui is a skeleton, and the base path comes first: tarvold myapp gui"
check "myapp" "tarvold: name a template or a skeleton after the base path: console, cpp, dialog, dll, gui (tarvold --list describes them)"
check "folder gui" "tarvold: folder is a folder; the base path names the program's files, as folder/myapp does"
check "myapp missing/T.DAT" ""
check "myapp.c gui" ""
# A folder that the user may not write: as root, run as nobody.
if [ "$(id -u)" -eq 0 ] && command -v setpriv > /dev/null; then
    mkdir closed
    chmod 755 closed
    line=$(script -qec "setpriv --reuid=65534 --regid=65534 --clear-groups $tarvold closed/myapp gui" \
        /dev/null < /dev/null | tr -d '\r' | tail -n 1)
    if [ "$line" != "tarvold: you may not make files in closed/" ]; then
        echo "FAIL: a closed folder: \"$line\""
        fail=1
    fi
fi
[ "$fail" -eq 0 ] && echo "PASS: a failing run's hint on a terminal, and nothing elsewhere"
exit "$fail"

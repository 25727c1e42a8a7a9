#!/bin/sh
# tarvold.exe on a console, under Wine with a pseudo-terminal: a name in any
# script shows as typed (UTF-16 through WriteConsoleW; it used to be the
# UTF-8 bytes drawn in the console's code page, CAF├⌐), and a run makes about
# one console write per message (it used to make one a byte). Redirected,
# the bytes stay UTF-8, exactly as before. Needs WINEPREFIX set up.
#
#   tests/wine/console_check.sh TARVOLD_EXE
set -eu
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-console-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'two segments\r\n$BEGIN C\r\nint x;\r\n$END\r\n$BEGIN HDR\r\nint y;\r\n$END\r\n' > T
fail() { echo "FAIL: $*"; exit 1; }

# On the terminal: the escape sequences of Wine's console taken out.
LANG=C.UTF-8 script -qec "wine '$exe' café T" /dev/null > terminal
sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g' terminal > shown
grep -q 'Opening file : CAFé\.C' shown || fail "the name did not show as typed: $(grep Opening shown | head -n 1)"
grep -q 'Closing CAFé\.H' shown || fail "the closing name did not show as typed"
echo "on a console the name shows as CAFé"

# Redirected: UTF-8 bytes, as they always were.
rm -f café.C café.H
wine "$exe" café T > redirected
grep -q "$(printf 'Opening file : CAF\303\251.C')" redirected || fail "redirected output is not UTF-8"
echo "redirected, the bytes are UTF-8"

# The writes of the program's own thread to the console, against the
# number of its messages (the lines of the redirected output, give or take
# the lines that continue another).
rm -f café.C café.H
LANG=C.UTF-8 WINEDEBUG=+relay script -qec "wine '$exe' café T 2> relay" /dev/null > /dev/null
thread=$(grep -m 1 'Call KERNEL32.WriteConsoleW' relay | cut -d: -f1)
[ -n "$thread" ] || fail "no WriteConsoleW call was made"
writes=$(grep -c "^$thread:Call KERNEL32.Write\(ConsoleW\|ConsoleA\|File\)(" relay)
messages=$(wc -l < redirected)
[ "$writes" -le $((messages + 4)) ] || fail "$writes console writes for $messages lines of messages"
echo "PASS: $writes console writes for $messages lines of messages"

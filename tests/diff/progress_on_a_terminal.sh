#!/bin/bash
# A --diff that takes more than a second tells how far it is on standard
# error when that is a terminal (a pseudo-terminal here), and clears its
# line at the end; redirected, standard error gets nothing; the patch on
# standard output is the same either way. The texts: 5 million lines of a
# tiny alphabet (} and blank lines), which take several seconds where the
# progress shows after one: about ten times the second on this project's
# machines, so that a faster one still shows it.
#
#   progress_on_a_terminal.sh TARVOLD
set -euo pipefail
tarvold=$1
command -v script > /dev/null || { echo "SKIP: no script to give a pseudo-terminal"; exit 77; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-progress-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$scratch"
# Lines of } or nothing, by a bit of a generator of its own: the bit
# `bit` of each number.
tiny() {
    awk -v bit="$1" 'BEGIN { x = 12345; for (i = 0; i < 5000000; ++i) {
        x = (x * 1103515245 + 12345) % 2147483648; print (int(x / 2 ^ bit) % 2 ? "}" : "") } }'
}
tiny 16 > app.TXT
{ printf '$BEGIN .TXT\n'; tiny 23; printf '$END\n'; } > T.DAT

status=0
script -qec "'$tarvold' --diff app T.DAT > tty.patch" /dev/null > tty.out || status=$?
[ "$status" -eq 1 ] || fail "--diff on a terminal: status $status"
grep -aq 'tarvold: comparing app.TXT: [0-9]* %' tty.out || fail "no progress on the terminal: $(head -c 300 tty.out)"
# The line is cleared at the end: blanks over it, then the line's start.
[ "$(tail -c 1 tty.out | od -An -c | tr -d ' ')" = '\r' ] || fail "the progress line is not cleared at the end"

status=0
"$tarvold" --diff app T.DAT > redirected.patch 2> redirected.err || status=$?
[ "$status" -eq 1 ] || fail "--diff redirected: status $status"
[ ! -s redirected.err ] || fail "progress on a standard error that is no terminal: $(head -c 300 redirected.err)"
cmp -s tty.patch redirected.patch || fail "the patch differs on a terminal"
echo "PASS: progress on a terminal, and none redirected"

#!/bin/sh
# The man page and the README tell of the options that the program has, and
# of no other: each spelling of the program's table of options (as --help
# prints it) has its entry in the man page's OPTIONS section and a row in
# the README's table of options, and each of those names only options of
# the table.
#
#   options_in_docs.sh TARVOLD MAN_PAGE README
set -eu
tarvold=$1
man=$2
readme=$3
fail=0
complain() { echo "FAIL: $*"; fail=1; }

# Every spelling, one a line: -h, --help, -?, /?, --version, ...
table=$("$tarvold" --help | tr -d '\r' | awk '
    /^  [-\/]/ {
        sub(/^  /, ""); sub(/  .*/, "")
        n = split($0, spellings, ", ")
        for (i = 1; i <= n; i++) { split(spellings[i], word, " "); print word[1] }
    }')
[ -n "$table" ] || { echo "FAIL: --help lists no option"; exit 1; }

# The man page: the lines after each .TP of OPTIONS, roff escapes taken off.
man_items=$(awk '
    /^\.SH / { in_options = ($0 == ".SH OPTIONS") }
    in_options && tp { print; tp = 0 }
    in_options && /^\.TP/ { tp = 1 }' "$man" |
    sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/^\.[A-Z]* //' -e 's/"//g')
man_spellings=$(printf '%s\n' "$man_items" | tr ' ,' '\n\n' | grep -E '^(-|/\?)' | sort -u)

# The README: the backticked options in the first cell of each row of the
# table under "### Options".
readme_rows=$(awk '
    /^### / { in_options = ($0 == "### Options") }
    in_options && /^\| `/ { print }' "$readme" | cut -d'|' -f2)
readme_spellings=$(printf '%s\n' "$readme_rows" | grep -oE '`[^`]+`' | tr -d '`' |
    awk '{ print $1 }' | grep -E '^(-|/\?)' | sort -u)

for spelling in $table; do
    printf '%s\n' "$man_spellings" | grep -qxF -- "$spelling" ||
        complain "the man page's OPTIONS has no entry for $spelling"
    printf '%s\n' "$readme_spellings" | grep -qxF -- "$spelling" ||
        complain "the README's table of options has no row for $spelling"
done
for spelling in $man_spellings; do
    printf '%s\n' "$table" | grep -qxF -- "$spelling" ||
        complain "the man page tells of $spelling, which the program does not have"
done
for spelling in $readme_spellings; do
    printf '%s\n' "$table" | grep -qxF -- "$spelling" ||
        complain "the README tells of $spelling, which the program does not have"
done
[ "$fail" -eq 0 ] || exit 1
echo "PASS: the man page and the README tell of every option, and of no other"

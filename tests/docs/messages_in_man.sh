#!/bin/sh
# The man page's DIAGNOSTICS tells of every message that a run prints: each
# fixed piece of each message text (the parts between its placeholders) of
# the program's one list of messages stands in that section.
#
#   messages_in_man.sh MESSAGES_HEADER MAN_PAGE
set -eu
messages=$1
man=$2

diagnostics=$(awk '/^\.SH /{ on = ($0 == ".SH DIAGNOSTICS") } on' "$man" |
    sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/^\.[A-Z][A-Z]* //' -e 's/"//g' |
    tr '\n' ' ' | tr -s ' ')
[ -n "$diagnostics" ] || { echo "FAIL: the man page has no DIAGNOSTICS"; exit 1; }

# Each message text on a line of its own, its placeholders and line ends
# turned into a tab.
texts=$(tr '\n' ' ' < "$messages" | sed -e 's/" *"//g' -e 's/";/"\n/g' | grep 'constexpr char' |
    sed -e 's/\\"//g' -e 's/^[^"]*"//' -e 's/"[^"]*$//' -e 's/\\n/\t/g' -e 's/%\.\*s/\t/g' -e 's/%\.[0-9]*s/\t/g' -e 's/%llu/\t/g' \
        -e 's/%-*[0-9]*s/\t/g' -e 's/%-\*s/\t/g')
[ -n "$texts" ] || { echo "FAIL: no message texts in $messages"; exit 1; }

fail=0
count=0
tab=$(printf '\t')
while IFS= read -r text; do
    count=$((count + 1))
    old_ifs=$IFS
    IFS=$tab
    for piece in $text; do
        IFS=$old_ifs
        piece=$(printf '%s' "$piece" | sed -e 's/^ *//' -e 's/ *$//')
        [ "${#piece}" -ge 3 ] || continue
        case $diagnostics in
        *"$piece"*) ;;
        *) echo "FAIL: DIAGNOSTICS lacks \"$piece\" (of \"$text\")"; fail=1 ;;
        esac
    done
    IFS=$old_ifs
done <<EOT
$texts
EOT
[ "$fail" -eq 0 ] || exit 1
echo "PASS: DIAGNOSTICS tells of all $count messages"

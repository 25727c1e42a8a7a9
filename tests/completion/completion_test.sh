#!/usr/bin/env bash
# Exercises the bash completion script as bash would call it: for each
# command line, the words offered for its last word.
#
#   completion_test.sh SCRIPT PROGRAM
set -euo pipefail
script=$1
program=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch MYAPP.DAT notes.txt
mkdir sub

# shellcheck source=/dev/null
source "$script"

failures=0
# expect "LINE" "WORDS": completing the last word of LINE (a trailing blank
# starts an empty word) offers exactly WORDS, in any order.
expect() {
    local line=$1 want=$2
    read -r -a COMP_WORDS <<< "$line"
    COMP_WORDS[0]=$program
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tarvold
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
    want=$(printf '%s\n' $want | sed '/^$/d' | sort | tr '\n' ' ')
    if [[ $got != "$want" ]]; then
        printf 'FAIL: "%s": offered [%s], expected [%s]\n' "$line" "$got" "$want"
        failures=$((failures + 1))
    fi
}

expect "tarvold --dr" "--dry-run"
expect "tarvold --n" "--no-clobber"
expect "tarvold --dry-run --" "--dry-run --no-clobber --"
expect "tarvold --check -" "--"
expect "tarvold myapp --" ""
expect "tarvold -- -" ""
expect "tarvold myapp g" "gui"
expect "tarvold myapp d" "dialog dll"
expect "tarvold myapp M" "MYAPP.DAT"
expect "tarvold --dry-run myapp co" "console"
expect "tarvold --check g" "gui"
expect "tarvold --check no" "notes.txt"
expect "tarvold su" "sub"
expect "tarvold myapp gui " ""
expect "tarvold --version " ""
expect "tarvold --list " ""

[ "$failures" -eq 0 ] || exit 1
echo "every completion as expected"

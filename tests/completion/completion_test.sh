#!/usr/bin/env bash
# Exercises the bash completion script as bash would call it: for each
# command line, the words offered for its last word.
#
#   completion_test.sh SCRIPT PROGRAM
set -euo pipefail
script=$1
program=$2

work=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$work" "$data"' EXIT
cd "$work"
touch MYAPP.DAT notes.txt "it's.DAT" $'new\nline.DAT'
mkdir sub "a dir with space"
touch "a dir with space/inner.DAT"

# Skeletons of the user's whose names hold what a shell would expand, and
# one whose template is a FIFO, which nothing may open or wait on.
export XDG_DATA_HOME=$data
for name in '$(touch pwned)' '`touch pwned2`' 'my skel' 'a*b' 'semi;touch pwned3'; do
    mkdir -p "$XDG_DATA_HOME/tarvold/$name"
    printf 'mine\r\n$BEGIN C\r\n$END\r\n' > "$XDG_DATA_HOME/tarvold/$name/TARVOLD.DAT"
done
mkdir -p "$XDG_DATA_HOME/tarvold/waits"
mkfifo "$XDG_DATA_HOME/tarvold/waits/TARVOLD.DAT"

# shellcheck source=/dev/null
source "$script"

failures=0

# complete WORD...: sets COMP_WORDS to the program and the words as typed
# (the last is the one completed) and runs the completion.
complete_words() {
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tarvold
}

# expect "LINE" "WORDS": completing the last word of LINE (a trailing blank
# starts an empty word) offers exactly WORDS, in any order.
expect() {
    local line=$1 want=$2
    local -a words
    read -r -a words <<< "$line"
    words=("${words[@]:1}")
    [[ $line == *" " ]] && words+=("")
    complete_words "${words[@]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
    want=$(printf '%s\n' $want | sed '/^$/d' | sort | tr '\n' ' ')
    if [[ $got != "$want" ]]; then
        printf 'FAIL: "%s": offered [%s], expected [%s]\n' "$line" "$got" "$want"
        failures=$((failures + 1))
    fi
}

# expect_name WORD NAME [BEFORE...]: completing the word WORD, as typed,
# after the words BEFORE (none: a base path) offers the one name NAME,
# whole, for readline to quote.
expect_name() {
    local typed=$1 want=$2
    shift 2
    complete_words "$@" "$typed"
    if [[ ${#COMPREPLY[@]} -ne 1 || ${COMPREPLY[0]} != "$want" ]]; then
        printf 'FAIL: %q: offered' "$typed"
        printf ' [%q]' "${COMPREPLY[@]}"
        printf ', expected [%q]\n' "$want"
        failures=$((failures + 1))
    fi
}

expect "tarvold --dr" "--dry-run"
expect "tarvold --n" "--no-clobber"
expect "tarvold --" "--help --version --list --check --make-skeleton --update --old --force --dry-run --diff --no-clobber --set --"
expect "tarvold --dry-run --" "--update --old --force --diff --no-clobber --set --"
expect "tarvold --dry-run --dry" ""
expect "tarvold --check -" "--"
expect "tarvold myapp --" "--update --old --force --dry-run --diff --no-clobber --set --"
expect "tarvold myapp gui --d" "--dry-run --diff"
# --force and --no-clobber do not go together.
expect "tarvold myapp --no-clobber gui --" "--old --dry-run --set --"
# --diff and --no-clobber do not go together.
expect "tarvold --diff myapp --" "--update --old --force --dry-run --set --"
expect "tarvold -- -" ""
expect "tarvold myapp g" "gui"
expect "tarvold myapp d" "dialog dll"
expect "tarvold myapp M" "MYAPP.DAT"
expect "tarvold --dry-run myapp co" "console"
expect "tarvold myapp --dry-run co" "console"
expect "tarvold --check g" "gui"
expect "tarvold --check no" "notes.txt"
expect "tarvold --check gui d" "dialog dll"
expect "tarvold su" "sub"
# --update: the old template, the base path, the new template.
expect "tarvold --update g" "gui"
expect "tarvold --update gui su" "sub"
expect "tarvold --update gui myapp d" "dialog dll"
expect "tarvold --update gui myapp gui " ""
# With --old, or a record beside the first operand, the base path comes
# first and the new template after it.
expect "tarvold --update --old g" "gui"
expect "tarvold --update --old gui su" "sub"
expect "tarvold --update --old gui myapp d" "dialog dll"
expect "tarvold --update --old=gui myapp gui " ""
mkdir .tarvold && touch .tarvold/recorded
expect "tarvold --update recorded d" "dialog dll"
expect "tarvold --update recorded gui " ""
expect "tarvold myapp gui " ""
expect "tarvold --version " ""
expect "tarvold --list " ""
# --set takes NAME=VALUE, the names those of the skeletons' values; it may
# be given again, and goes with --make-skeleton too.
expect "tarvold --set " "AUTHOR= COMPANY= DESCRIPTION= VERSION="
expect "tarvold --set A" "AUTHOR="
expect "tarvold --set AUTHOR=Ada --set V" "VERSION="
expect "tarvold --set AUTHOR=Ada myapp g" "gui"
expect "tarvold --set AUTHOR=Ada --s" "--set"
expect "tarvold --make-skeleton myapp --" "--set --"
expect "tarvold --check --" "--"
expect_name 'a\ dir\ with\ space/' "a dir with space/inner.DAT"
expect_name '"a dir with space/i' "a dir with space/inner.DAT"
expect_name "it\\'" "it's.DAT"
expect_name "new" $'new\nline.DAT'

expect "tarvold myapp w" ""
expect_name '$' '$(touch pwned)' myapp
expect_name '`' '`touch pwned2`' myapp
expect_name 'my' 'my skel' myapp
expect_name 'a*' 'a*b' myapp
expect_name 'se' 'semi;touch pwned3' myapp
for made in pwned pwned2 pwned3; do
    if [ -e "$made" ] || [ -e "$XDG_DATA_HOME/tarvold/$made" ]; then
        echo "FAIL: completing a skeleton's name ran what it holds ($made made)"
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "every completion as expected"

#!/bin/sh
# What --diff prints is a patch that patch -p0 applies: for each skeleton,
# a program is made, edited as a user edits (a line changed, one added, a
# file emptied, a file deleted, a file's last line end cut off), and the
# diff applied to it gives the run's files byte for byte. patch is the
# oracle here, never the program.
#
#   patch_applies.sh TARVOLD SOURCE_DIR
set -eu
tarvold=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-patch-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail=0
for skeleton in "$source"/samples/*/; do
    name=$(basename "$skeleton")
    rm -rf "$work/run" "$work/edited"
    mkdir "$work/run" "$work/edited"
    (cd "$work/run" && "$tarvold" myapp "$skeleton/TARVOLD.DAT" > /dev/null)
    (cd "$work/edited" && "$tarvold" myapp "$skeleton/TARVOLD.DAT" > /dev/null)
    cd "$work/edited"
    set -- $(ls | sort)
    # Each edit on another file, as many as the skeleton has files.
    [ $# -ge 1 ] && sed -i '3s/$/ edited/' "$1"
    [ $# -ge 2 ] && printf 'a line of mine\r\n' >> "$2"
    [ $# -ge 3 ] && : > "$3"
    [ $# -ge 4 ] && rm "$4"
    [ $# -ge 5 ] && printf '%s' "$(cat "$5")" > "$5.cut" && mv "$5.cut" "$5"
    status=0
    "$tarvold" --diff myapp "$skeleton/TARVOLD.DAT" > "$work/changes.patch" || status=$?
    if [ "$status" -ne 1 ]; then
        echo "FAIL: $name: --diff ended with status $status, not 1"
        fail=1
    fi
    if ! patch -s -p0 < "$work/changes.patch" > "$work/patch.log" 2>&1; then
        echo "FAIL: $name: patch -p0 refused the diff:"
        cat "$work/patch.log"
        fail=1
    fi
    if ! diff -r "$work/run" "$work/edited" > /dev/null; then
        echo "FAIL: $name: the patched files are not the run's"
        diff -r "$work/run" "$work/edited" | head -20
        fail=1
    fi
    status=0
    "$tarvold" --diff myapp "$skeleton/TARVOLD.DAT" > "$work/again.patch" || status=$?
    if [ "$status" -ne 0 ] || [ -s "$work/again.patch" ]; then
        echo "FAIL: $name: after the patch --diff still finds a change (status $status)"
        fail=1
    fi
    cd "$work"
    echo "PASS: $name"
done

# Names that a header must quote (blanks at either end, a tab, a quote, a
# backslash, a line end, a byte above 127), and a file that the run makes
# empty: from nothing, the patch makes every file the run makes.
template="$work/names.DAT"
printf '$BEGIN C\r\nint x; /* %%%%APP */\r\n$END\r\n$BEGIN .TXT\r\n$END\r\n' > "$template"
for base in 'trail ' ' lead' "$(printf 'ta\tb')" 'quo"te' "$(printf 'line\nend')" \
    "$(printf 'caf\303\251')" plain; do
    rm -rf "$work/run" "$work/edited"
    mkdir "$work/run" "$work/edited"
    (cd "$work/run" && "$tarvold" -- "$base" "$template" > /dev/null)
    status=0
    (cd "$work/edited" && "$tarvold" --diff -- "$base" "$template" > "$work/names.patch") || status=$?
    if [ "$status" -ne 1 ] || ! (cd "$work/edited" && patch -s -p0 < "$work/names.patch" > "$work/patch.log" 2>&1) ||
        ! diff -r "$work/run" "$work/edited" > /dev/null; then
        echo "FAIL: the base path '$base': status $status, or the patch did not make the run's files:"
        cat "$work/names.patch" "$work/patch.log"
        fail=1
    fi
done
[ "$fail" -ne 0 ] || echo "PASS: names that a header quotes, and a file made empty"
exit "$fail"

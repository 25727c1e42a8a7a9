#!/bin/sh
# The skeleton lookup, as users meet it: a program in the build tree finds
# the skeletons of the source tree, an installed one (under any prefix, with
# DESTDIR too) those of share/tarvold/ beside its bin/, --list shows each,
# and a skeleton's name gives the same files as its template's path. A file
# of that name in the current folder wins; a name of neither kind is the
# usual "couldn't open" error.
#
#   lookup.sh TARVOLD BUILD_DIR SOURCE_DIR
set -eu
tarvold=$1
build=$2
source=$(cd "$3" && pwd)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-lookup-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# No folder of the user's or of the system's takes part but those a check
# makes itself.
mkdir "$scratch/nowhere"
XDG_DATA_HOME=$scratch/nowhere
XDG_DATA_DIRS=$scratch/nowhere
export XDG_DATA_HOME XDG_DATA_DIRS
fail() { echo "FAIL: $*"; exit 1; }
cr=$(printf '\r')

# Runs PROGRAM with the base path myapp and the skeleton NAME in folder
# $scratch/by-name, and with the template PATH in $scratch/by-path; the two
# must leave the same files, and the first must name PATH as its template.
same_as_path() {
    program=$1 name=$2 path=$3
    rm -rf "$scratch/by-name" "$scratch/by-path"
    mkdir "$scratch/by-name" "$scratch/by-path"
    (cd "$scratch/by-name" && "$program" myapp "$name" > ../console) || fail "$program myapp $name failed"
    grep -q "^Template file: $path$cr\$" "$scratch/console" ||
        fail "$program myapp $name read: $(grep 'Template file' "$scratch/console")"
    (cd "$scratch/by-path" && "$program" myapp "$path" > /dev/null)
    # The records name the template as it was named: a skeleton, a path.
    diff -r -x .tarvold "$scratch/by-name" "$scratch/by-path" > /dev/null || fail "$name and $path gave other files"
    echo "$program myapp $name: $path"
}

# --list names every skeleton in FOLDER, each with its path and its values.
lists_all() {
    program=$1 folder=$2
    "$program" --list > "$scratch/list" || fail "$program --list failed"
    for skeleton in $(ls "$source/samples"); do
        grep -q "^$skeleton " "$scratch/list" || fail "--list lacks $skeleton: $(cat "$scratch/list")"
        grep -q "^ *$folder/$skeleton/TARVOLD.DAT$cr\$" "$scratch/list" || fail "--list lacks the path of $skeleton"
        # The values that the skeleton takes, on the line after its path.
        grep -A1 "^ *$folder/$skeleton/TARVOLD.DAT$cr\$" "$scratch/list" |
            grep -q "^         values: AUTHOR, COMPANY, DESCRIPTION and VERSION (--set NAME=VALUE)$cr\$" ||
            fail "--list does not show the values of $skeleton"
    done
    echo "$program --list shows every skeleton in $folder"
}

lists_all "$tarvold" "$source/samples"
for skeleton in $(ls "$source/samples"); do
    same_as_path "$tarvold" "$skeleton" "$source/samples/$skeleton/TARVOLD.DAT"
done

# Installed under a prefix, and under a prefix in DESTDIR.
cmake --install "$build" --prefix "$scratch/prefix" > /dev/null
lists_all "$scratch/prefix/bin/tarvold" "$scratch/prefix/share/tarvold"
same_as_path "$scratch/prefix/bin/tarvold" dll "$scratch/prefix/share/tarvold/dll/TARVOLD.DAT"
DESTDIR=$scratch/root cmake --install "$build" --prefix /usr/local > /dev/null
same_as_path "$scratch/root/usr/local/bin/tarvold" gui "$scratch/root/usr/local/share/tarvold/gui/TARVOLD.DAT"

# A file of that name in the current folder is the template itself.
mkdir "$scratch/own"
printf '$BEGIN .TXT\r\nown %%%%APP\r\n$END\r\n' > "$scratch/own/gui"
(cd "$scratch/own" && "$tarvold" myapp gui > ../console)
grep -q "^Template file: gui$cr\$" "$scratch/console" || fail "a file named gui did not win"
[ "$(cat "$scratch/own/myapp.TXT")" = "own myapp$cr" ] || fail "the file named gui was not read"
echo "a file named gui in the current folder is read as the template"

# A skeleton's name matches in any letter case, and a folder of that name
# in the current folder never hides it: a folder is no template.
mkdir -p "$scratch/folder/gui"
same_as_path "$tarvold" Gui "$source/samples/gui/TARVOLD.DAT"
(cd "$scratch/folder" && "$tarvold" myapp gui > ../console) || fail "a folder named gui hid the skeleton"
grep -q "^Template file: $source/samples/gui/TARVOLD.DAT$cr\$" "$scratch/console" ||
    fail "a folder named gui hid the skeleton: $(grep 'Template' "$scratch/console")"
echo "a skeleton's name matches in any case, and a folder of that name hides nothing"

# A run with an option hints at the skeletons after a template that could
# not be opened, when its name could have named one or was the default; a
# run without options ends with the error line alone.
mkdir "$scratch/hint"
names=$(cd "$source/samples" && ls -d */ | tr -d / | sed ':a; N; s/\n/, /; ta')
for arguments in "--dry-run myapp nosuch" "myapp --no-clobber"; do
    status=0
    # shellcheck disable=SC2086
    (cd "$scratch/hint" && "$tarvold" $arguments > ../console) || status=$?
    [ "$status" -eq 1 ] && [ "$(tail -n 1 "$scratch/console")" = \
        "Skeletons: $names; tarvold --list describes them$cr" ] ||
        fail "$arguments: status $status, $(tail -n 2 "$scratch/console")"
done
(cd "$scratch/hint" && "$tarvold" myapp > ../console) || :
tail -n 1 "$scratch/console" | grep -q "^Error: couldn't open TARVOLD.DAT" || fail "a run without options gave a hint"
echo "a run with options hints at the skeletons; one without ends with its error"

# One's own skeletons: $XDG_DATA_HOME/tarvold first, then beside the
# program (here the source tree's), then each folder of $XDG_DATA_DIRS in
# its order: an installed package's dll never stands in for the one that
# came with the program. The first found wins; --list shows every one, and
# marks those that a folder searched earlier hides.
own() { # FOLDER NAME DESCRIPTION: a skeleton of one C file holding DESCRIPTION
    mkdir -p "$1/tarvold/$2"
    printf '%s\r\n$BEGIN C\r\n%s\r\n$END\r\n' "$3" "$3" > "$1/tarvold/$2/TARVOLD.DAT"
}
own "$scratch/data-home" gui "the user's gui"
own "$scratch/data-home" mine "the user's own"
own "$scratch/data-one" mine "the first system folder's"
own "$scratch/data-one" theirs "the first system folder's theirs"
own "$scratch/data-two" theirs "the second system folder's theirs"
own "$scratch/data-two" only-two "only in the second"
own "$scratch/data-one" dll "an installed package's dll"
mkdir "$scratch/xdg"
picks() { # NAME DESCRIPTION: the run of NAME reads the skeleton that holds DESCRIPTION
    rm -f "$scratch/xdg/myapp.C"
    (cd "$scratch/xdg" && "$tarvold" myapp "$1" > ../console) || fail "myapp $1 failed"
    [ "$(cat "$scratch/xdg/myapp.C")" = "$2$cr" ] || fail "$1 read $(grep Template "$scratch/console")"
}
(
    XDG_DATA_HOME=$scratch/data-home XDG_DATA_DIRS=$scratch/data-one:$scratch/data-two
    export XDG_DATA_HOME XDG_DATA_DIRS
    picks gui "the user's gui"
    picks mine "the user's own"
    picks theirs "the first system folder's theirs"
    picks only-two "only in the second"
    (cd "$scratch/xdg" && "$tarvold" myapp dll > ../console) || fail "myapp dll failed"
    grep -q "^Template file: $source/samples/dll/TARVOLD.DAT" "$scratch/console" ||
        fail "dll was not found beside the program"
    "$tarvold" --list | tr -d '\r' > "$scratch/list"
    grep -q "^ *$scratch/data-one/tarvold/mine/TARVOLD.DAT (hidden: a folder above has mine too)\$" "$scratch/list" ||
        fail "--list does not mark the hidden mine: $(cat "$scratch/list")"
    grep -q "^ *$source/samples/gui/TARVOLD.DAT (hidden: a folder above has gui too)\$" "$scratch/list" ||
        fail "--list does not mark the hidden gui"
    grep -q "^ *$scratch/data-home/tarvold/gui/TARVOLD.DAT\$" "$scratch/list" || fail "--list lacks the user's gui"
    grep -q "^ *$scratch/data-one/tarvold/dll/TARVOLD.DAT (hidden: a folder above has dll too)\$" "$scratch/list" ||
        fail "--list does not mark the installed dll hidden by the program's own"
) || exit 1
echo "\$XDG_DATA_HOME, then beside the program, then \$XDG_DATA_DIRS in order; --list marks the hidden"

# A skeleton's template is the program's own: only a regular file is read,
# never waited on. One that is a FIFO is refused by a run and by --check,
# at once.
mkdir -p "$scratch/fifo-home/tarvold/fsk" "$scratch/fifo-run"
mkfifo "$scratch/fifo-home/tarvold/fsk/TARVOLD.DAT"
for arguments in "myapp fsk" "--check fsk"; do
    status=0
    # shellcheck disable=SC2086
    (cd "$scratch/fifo-run" && XDG_DATA_HOME=$scratch/fifo-home timeout 20 "$tarvold" $arguments \
        > ../console) || status=$?
    [ "$status" -eq 1 ] && grep -q "^Error: the skeleton's template $scratch/fifo-home/tarvold/fsk/TARVOLD.DAT is not a regular file!$cr\$" "$scratch/console" ||
        fail "$arguments with a FIFO for its template: status $status, $(cat "$scratch/console")"
done
[ -z "$(ls "$scratch/fifo-run")" ] || fail "a skeleton that is a FIFO left files"
echo "a skeleton's template that is a FIFO is refused, not waited on"

# Without XDG_DATA_HOME, the user's folder is ~/.local/share/tarvold.
own "$scratch/home/.local/share" mine "the home folder's"
(
    unset XDG_DATA_HOME
    HOME=$scratch/home
    export HOME
    picks mine "the home folder's"
) || exit 1
echo "without \$XDG_DATA_HOME, ~/.local/share/tarvold"

# A copied program that finds no skeleton names every folder it searched.
mkdir -p "$scratch/copy/bin"
cp "$tarvold" "$scratch/copy/bin/tarvold"
"$scratch/copy/bin/tarvold" --list | tr -d '\r' > "$scratch/list"
grep -q "^No skeletons were found; the folders searched:\$" "$scratch/list" || fail "--list: $(cat "$scratch/list")"
for folder in "$scratch/nowhere/tarvold" "$scratch/copy/share/tarvold"; do
    grep -q "^ *$folder\$" "$scratch/list" || fail "--list does not name $folder: $(cat "$scratch/list")"
done
echo "a program that finds no skeleton names the folders it searched"

# A name of no skeleton, or one with a dot, is a path as typed.
mkdir "$scratch/none"
for name in nosuch gui.DAT; do
    status=0
    (cd "$scratch/none" && "$tarvold" myapp "$name" > ../console) || status=$?
    [ "$status" -eq 1 ] && grep -q "^Error: couldn't open $name as the template data file!$cr\$" "$scratch/console" ||
        fail "$name: status $status, $(tail -n 1 "$scratch/console")"
done
[ -z "$(ls "$scratch/none")" ] || fail "a refused name left files"
# --list shows every skeleton, however many; names that differ only in
# letter case are one: the first in byte order is read, whichever case is
# typed, and the others are marked hidden; --list NAME shows only those,
# and an unknown name is an error.
(
    XDG_DATA_HOME=$scratch/many
    export XDG_DATA_HOME
    for n in $(seq 1 300); do own "$scratch/many" "s$n" "number $n"; done
    own "$scratch/many" Foo "the capital Foo"
    own "$scratch/many" Ωμέγα "a name of five characters in ten bytes"
    own "$scratch/many" foo "the small foo"
    "$tarvold" --list | tr -d '\r' > "$scratch/list"
    [ "$(grep -c '^s[0-9]* *number' "$scratch/list")" -eq 300 ] ||
        fail "--list showed $(grep -c '^s[0-9]* *number' "$scratch/list") of 300 skeletons"
    grep -q "^ *$scratch/many/tarvold/foo/TARVOLD.DAT (hidden: Foo, the same name in other letters, is read)\$" "$scratch/list" ||
        fail "--list does not mark foo hidden by Foo: $(grep -A1 '^[Ff]oo' "$scratch/list")"
    grep -q "^ *$scratch/many/tarvold/Foo/TARVOLD.DAT\$" "$scratch/list" || fail "--list does not show Foo as read"
    # Names padded to 8 characters as a terminal shows them, not to 8 bytes.
    grep -qxF "Ωμέγα    a name of five characters in ten bytes" "$scratch/list" ||
        fail "--list pads Ωμέγα by bytes: $(grep 'Ωμέγα ' "$scratch/list")"
    for typed in foo FOO Foo; do picks "$typed" "the capital Foo"; done
    "$tarvold" --list s7 FOO | tr -d '\r' > "$scratch/list"
    [ "$(grep -c '^[^ ]' "$scratch/list")" -eq 3 ] && grep -q '^s7 ' "$scratch/list" ||
        fail "--list s7 FOO showed: $(cat "$scratch/list")"
    status=0
    "$tarvold" --list s7 nosuch > "$scratch/list" || status=$?
    [ "$status" -eq 1 ] && [ "$(tail -n 1 "$scratch/list" | tr -d '\r')" = "Error: no skeleton is named nosuch; tarvold --list lists them all" ] ||
        fail "--list nosuch: status $status, $(cat "$scratch/list")"
) || exit 1
echo "--list shows every skeleton; names in other letters are one; --list NAME shows those"

echo "PASS: the skeleton lookup"

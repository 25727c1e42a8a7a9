#!/bin/bash
# A program remembers what made it, as its user meets it: the record that a
# run leaves, and the updates, diffs and re-runs that read it.
#   - an own skeleton holding the gui skeleton as it was (its earlier version
#     that the program carries) makes a program with --set values and a
#     SOURCE_DATE_EPOCH of another year, and the same run again leaves its
#     record as it is; the program is edited; the skeleton is replaced by
#     a newer one that changes the lines holding the version and the year;
#     tarvold --update myapp merges with no
#     conflict, keeps the edit and brings the new lines with the recorded
#     values and year (and builds, with the MinGW-w64 cross tools); a
#     second update reports every file up to date and changes nothing;
#   - copied to a fresh home, a program of the shipped gui updates; one of
#     an own skeleton that is not there gets an error naming it, its files
#     kept; one whose record names the gui as it was updates from the
#     earlier version that the program carries;
#   - a program without a record updates with --old and gets its record;
#   - a plain run over the edited program writes nothing and names the
#     edited file; --force runs as before;
#   - the operands in the natural order with --old update, without it get
#     the hint.
#
#   program_record.sh TARVOLD SOURCE_DIR
set -eu
tarvold=$1
source=$(cd "$2" && pwd)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-record-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A home of its own, with no skeleton of the system's.
use_home() {
    HOME=$scratch/$1
    XDG_DATA_HOME=$HOME/.local/share
    XDG_CONFIG_HOME=$HOME/.config
    XDG_DATA_DIRS=$scratch/none
    export HOME XDG_DATA_HOME XDG_CONFIG_HOME XDG_DATA_DIRS
    mkdir -p "$HOME"
}
# Every file of folder $1 with its bytes' digest and its modification time.
snapshot() { (cd "$1" && find . -type f -exec stat -c '%n %Y.%y' {} + -exec sha256sum {} + | sort); }

use_home home
unset SOURCE_DATE_EPOCH
old_gui=$scratch/gui-old.DAT
python3 "$source/tools/skeleton_history.py" --show gui > "$old_gui"
mine=$XDG_DATA_HOME/tarvold/mine
mkdir -p "$mine" "$scratch/p1"
cp "$old_gui" "$mine/TARVOLD.DAT"
cd "$scratch/p1"
SOURCE_DATE_EPOCH=1740000000 "$tarvold" --set VERSION=1.2.3.4 --set AUTHOR=Joe myapp mine > "$scratch/console" ||
    fail "the own skeleton did not run: $(cat "$scratch/console")"
grep -q '^template mine$' .tarvold/myapp && grep -q '^year 2025$' .tarvold/myapp &&
    grep -q '^value VERSION set 1.2.3.4$' .tarvold/myapp || fail "the record is not what made it: $(cat .tarvold/myapp)"
digest=$(sha256sum < "$old_gui" | cut -d' ' -f1)
cmp -s "$XDG_DATA_HOME/tarvold/templates/$digest" "$old_gui" || fail "no copy of the own skeleton was kept"
# The same run again makes the same record: it is left as it is, not
# written and flushed anew.
made=$(stat -c '%i %Y' .tarvold/myapp)
SOURCE_DATE_EPOCH=1740000000 "$tarvold" --set VERSION=1.2.3.4 --set AUTHOR=Joe myapp mine > "$scratch/console" ||
    fail "the run again failed: $(cat "$scratch/console")"
[ "$(stat -c '%i %Y' .tarvold/myapp)" = "$made" ] || fail "the run again wrote the same record anew"
sed -i 's|^#include <stdio.h>|#include <stdio.h>\n/* my own line */|' myapp.C
# The newer skeleton: the current gui, its version and year lines changed.
sed -e 's|LTEXT "Version %%RC_VERSION"|LTEXT "Release %%RC_VERSION"|' \
    -e 's|"Copyright (C) %%YEAR %%RC_AUTHOR"|"Copyright (C) %%YEAR %%RC_AUTHOR. All rights reserved."|' \
    "$source/samples/gui/TARVOLD.DAT" > "$mine/TARVOLD.DAT"
"$tarvold" --update myapp > "$scratch/console" || fail "the update failed: $(cat "$scratch/console")"
grep -q CONFLICT "$scratch/console" && fail "the update met conflicts: $(cat "$scratch/console")"
grep -q '^/\* my own line \*/' myapp.C || fail "the update lost the edit"
grep -q 'LTEXT "Release 1.2.3.4"' myapp.RC && grep -q 'Copyright (C) 2025 Joe. All rights reserved.' myapp.RC ||
    fail "the new lines lack the recorded values and year: $(grep -n 'Release\|Copyright' myapp.RC)"
grep -q "^template-sha256 $(sha256sum < "$mine/TARVOLD.DAT" | cut -d' ' -f1)\$" .tarvold/myapp ||
    fail "the record does not name the new template"
echo "an own skeleton's program updated with its recorded values and year, the edit kept"
if command -v x86_64-w64-mingw32-gcc > /dev/null && command -v make > /dev/null; then
    make -f myapp > build.log 2>&1 && [ -s build/x86_64-release/myapp.EXE ] ||
        { cat build.log; fail "the updated program did not build"; }
    rm -rf build build.log
    echo "the updated program builds"
fi
before=$(snapshot .)
"$tarvold" --update myapp > "$scratch/console" || fail "the second update failed: $(cat "$scratch/console")"
[ "$(grep -c ': up to date' "$scratch/console")" = 7 ] || fail "the second update: $(cat "$scratch/console")"
[ "$(snapshot .)" = "$before" ] || fail "the second update changed a file"
echo "a second update reports every file up to date and changes nothing"

# The edited program: a plain run writes nothing, --force runs.
status=0
"$tarvold" myapp mine > "$scratch/console" || status=$?
[ "$status" = 1 ] && grep -q '^Error: myapp.C has changed since TARVOLD made it' "$scratch/console" &&
    [ "$(grep -c 'has changed since' "$scratch/console")" = 1 ] || fail "a run over the edit: status $status, $(cat "$scratch/console")"
[ "$(snapshot .)" = "$before" ] || fail "the refused run changed a file"
"$tarvold" --force myapp mine > "$scratch/console" || fail "--force failed: $(cat "$scratch/console")"
grep -q 'my own line' myapp.C && fail "--force kept the edit"
echo "a run over an edited file writes nothing; --force runs over it"

# Copied to a fresh home: the own skeleton is not there.
cp -a "$scratch/p1" "$scratch/p2"
use_home fresh
cd "$scratch/p2"
before=$(snapshot .)
status=0
"$tarvold" --update myapp > "$scratch/console" || status=$?
[ "$status" = 1 ] && grep -q "the template that made myapp (mine, sha256 " "$scratch/console" ||
    fail "an update from a skeleton found nowhere: status $status, $(cat "$scratch/console")"
[ "$(snapshot .)" = "$before" ] || fail "the failed update changed a file"
echo "in a fresh home the own skeleton's program gets an error naming it, its files kept"
# A program of the shipped gui updates there.
use_home home
mkdir "$scratch/p3" && cd "$scratch/p3"
"$tarvold" myapp gui > /dev/null
cp -a "$scratch/p3" "$scratch/p4"
use_home fresh2
cd "$scratch/p4"
"$tarvold" --update myapp > "$scratch/console" && [ "$(grep -c ': up to date' "$scratch/console")" = 7 ] ||
    fail "the shipped gui's program in a fresh home: $(cat "$scratch/console")"
# One whose record names the gui as it was updates from its earlier version.
use_home home
mkdir "$scratch/p5" && cd "$scratch/p5"
"$tarvold" myapp "$old_gui" > /dev/null
sed -i "s|^template .*|template gui|" .tarvold/myapp
use_home fresh3
"$tarvold" --update myapp > "$scratch/console" || fail "the gui as it was: $(cat "$scratch/console")"
grep -q '^myapp: updated' "$scratch/console" && grep -q '^template gui$' .tarvold/myapp ||
    fail "the gui as it was did not update: $(cat "$scratch/console")"
echo "in a fresh home a shipped skeleton's programs update, from its earlier version too"

# A program without a record (made before records were kept).
mkdir "$scratch/p6" && cd "$scratch/p6"
"$tarvold" myapp "$old_gui" > /dev/null
rm -r .tarvold
status=0
"$tarvold" --update myapp > "$scratch/console" || status=$?
[ "$status" = 1 ] && grep -q 'has no record' "$scratch/console" || fail "no record: status $status, $(cat "$scratch/console")"
"$tarvold" --update --old "$old_gui" myapp gui > "$scratch/console" && grep -q '^template gui$' .tarvold/myapp ||
    fail "--old did not update or record: $(cat "$scratch/console")"
"$tarvold" --update myapp > "$scratch/console" && [ "$(grep -c ': up to date' "$scratch/console")" = 7 ] ||
    fail "after --old: $(cat "$scratch/console")"
echo "a program without a record updates with --old and gets its record"

# The operands in the natural order.
mkdir "$scratch/p7" && cd "$scratch/p7"
cp "$old_gui" gui-1.DAT && cp "$source/samples/gui/TARVOLD.DAT" gui-2.DAT
"$tarvold" myapp gui-1.DAT > /dev/null && rm -r .tarvold
status=0
"$tarvold" myapp gui-2.DAT --update gui-1.DAT > "$scratch/console" || status=$?
[ "$status" = 1 ] && grep -q '^Hint: --update reads OLD BASE \[TEMPLATE\]' "$scratch/console" ||
    fail "no hint: status $status, $(cat "$scratch/console")"
"$tarvold" myapp gui-2.DAT --update --old gui-1.DAT > "$scratch/console" && grep -q '^myapp: updated' "$scratch/console" ||
    fail "--old in the natural order: $(cat "$scratch/console")"
echo "the natural order updates with --old, and gets the hint without it"

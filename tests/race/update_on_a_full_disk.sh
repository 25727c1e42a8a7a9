#!/bin/sh
# An update on a full disk leaves each file of the program as it was: the
# new file is written beside it (without a name where the file system makes
# such files, else as NAME.tarvold-new), which the full disk refuses, and
# the old file is never touched; no new file stays behind, and the update
# ends with status 1 naming the file.
#
#   update_on_a_full_disk.sh TARVOLD SHIM
set -eu
tarvold=$1
shim=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-full-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '$BEGIN C\r\nint %%%%APP;\r\nold\r\n$END\r\n' > OLD.DAT
printf '$BEGIN C\r\nint %%%%APP;\r\nnew\r\n$END\r\n' > NEW.DAT
"$tarvold" app OLD.DAT > /dev/null
{ printf '/* mine */\r\n'; cat app.C; } > mine.C && mv mine.C app.C
cp app.C before.C
status=0
FULL_DISK_SUFFIX='.tarvold-new| (deleted)' LD_PRELOAD=$shim "$tarvold" --update OLD.DAT app NEW.DAT > out.txt || status=$?
fail=0
[ "$status" -eq 1 ] || { echo "FAIL: status $status, not 1"; fail=1; }
cmp -s app.C before.C || { echo "FAIL: app.C changed on a full disk"; fail=1; }
[ "$(ls)" = "$(printf 'NEW.DAT\nOLD.DAT\napp.C\nbefore.C\nout.txt')" ] ||
    { echo "FAIL: a new file stayed behind:"; ls; fail=1; }
grep -q "Error: couldn't write app.C; it is left as it was!" out.txt ||
    { echo "FAIL: no error line"; cat out.txt; fail=1; }
# The same update with room: merged.
status=0
"$tarvold" --update OLD.DAT app NEW.DAT > out.txt || status=$?
[ "$status" -eq 0 ] && grep -q "app.C: merged" out.txt || { echo "FAIL: no merge with room"; fail=1; }
[ "$fail" -eq 0 ] && echo "PASS: a full disk leaves the program's files as they were"
exit "$fail"

#!/bin/sh
# --make-skeleton on a full disk leaves no template behind: the template is
# written whole to a new file (without a name where the file system makes
# such files) that the full disk refuses, and given its name only once it
# is whole. The run ends with status 1 naming the file, and the same run
# with room then writes it, as nothing has its name.
#
#   make_skeleton_on_a_full_disk.sh TARVOLD SHIM
set -eu
tarvold=$1
shim=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-full-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '$BEGIN C\r\nint %%%%APP;\r\n$END\r\n$BEGIN HDR\r\nextern int %%%%APP;\r\n$END\r\n' > OLD.DAT
"$tarvold" app OLD.DAT > /dev/null
fail=0
status=0
FULL_DISK_SUFFIX='.tarvold-new| (deleted)|made.DAT' LD_PRELOAD=$shim "$tarvold" --make-skeleton app made.DAT \
    > out.txt || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: status $status, not 1"; fail=1; }
grep -q "^Error: couldn't write made.DAT!" out.txt || { echo "FAIL: no error line"; cat out.txt; fail=1; }
[ "$(ls)" = "$(printf 'OLD.DAT\napp.C\napp.H\nout.txt')" ] ||
    { echo "FAIL: a file stayed behind:"; ls; fail=1; }
status=0
"$tarvold" --make-skeleton app made.DAT > out.txt || status=$?
[ "$status" -eq 0 ] && grep -q '^Template written: made.DAT' out.txt ||
    { echo "FAIL: the run with room did not write the template"; cat out.txt; fail=1; }
[ "$fail" -eq 0 ] && echo "PASS: a full disk leaves no template behind, and the run again writes it"
exit "$fail"

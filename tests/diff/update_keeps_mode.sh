#!/bin/sh
# --update writes each file whole beside the old one and puts it in its
# place: the file keeps its permissions (an executable script stays one, a
# file kept from others stays so), whichever verdict it gets.
#
#   update_keeps_mode.sh TARVOLD
set -eu
tarvold=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-mode-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '$BEGIN .SH\r\n#!/bin/sh\r\necho %%%%APP\r\n$END\r\n$BEGIN C\r\nint a;\r\nint y;\r\nint z;\r\n$END\r\n' > OLD.DAT
printf '$BEGIN .SH\r\n#!/bin/sh\r\necho %%%%APP, new\r\n$END\r\n$BEGIN C\r\nint a;\r\nint y;\r\nint z;\r\nint b;\r\n$END\r\n' > NEW.DAT
"$tarvold" myapp OLD.DAT > /dev/null
chmod 755 myapp.SH
chmod 600 myapp.C
{ printf '// mine\r\n'; cat myapp.C; } > mine && cat mine > myapp.C && rm mine
"$tarvold" --update OLD.DAT myapp NEW.DAT > console || { cat console; echo "FAIL: the update failed"; exit 1; }
grep -q '^myapp.SH: updated' console && grep -q '^myapp.C: merged' console ||
    { cat console; echo "FAIL: not the verdicts expected"; exit 1; }
[ "$(stat -c %a myapp.SH)" = 755 ] || { echo "FAIL: myapp.SH is $(stat -c %a myapp.SH), not 755"; exit 1; }
[ "$(stat -c %a myapp.C)" = 600 ] || { echo "FAIL: myapp.C is $(stat -c %a myapp.C), not 600"; exit 1; }
grep -q 'new' myapp.SH && grep -q 'int b;' myapp.C && grep -q 'mine' myapp.C ||
    { echo "FAIL: the files were not updated"; exit 1; }
echo "PASS: the updated and the merged file keep their permissions"

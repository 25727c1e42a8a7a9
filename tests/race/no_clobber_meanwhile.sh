#!/bin/sh
# --no-clobber keeps a file that another program writes after the run began
# and just before the segment's file is opened: the open itself refuses
# whatever has the name, so no moment lies between a look and the open.
# The shim writes the file at that moment.
#
#   no_clobber_meanwhile.sh TARVOLD SHIM
set -eu
tarvold=$1
shim=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-meanwhile-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '$BEGIN C\r\nnew text\r\n$END\r\n$BEGIN .TXT\r\nmade\r\n$END\r\n' > T
status=0
LD_PRELOAD=$shim MEANWHILE_FILE=app.C "$tarvold" app T --no-clobber > console || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: status $status"; cat console; exit 1; }
[ "$(cat app.C)" = "written meanwhile by another program" ] ||
    { echo "FAIL: the file written meanwhile was lost: app.C holds '$(cat app.C)'"; exit 1; }
grep -q "^Warning: APP.C exists and is kept (--no-clobber)$(printf '\r')\$" console ||
    { echo "FAIL: the kept file was not reported as kept:"; cat console; exit 1; }
[ "$(cat app.TXT)" = "made$(printf '\r')" ] || { echo "FAIL: the new file was not made"; exit 1; }
echo "PASS: --no-clobber kept the file written meanwhile"

#!/bin/sh
# The probe of the base path's folder never removes a file it did not make:
# another program puts a file of the base path's name in place just after
# the probe made its file. The shim writes it at that moment; it must still
# be there, whole, after the run.
#
#   probe_meanwhile.sh TARVOLD SHIM
set -eu
tarvold=$1
shim=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-meanwhile-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '$BEGIN C\r\nnew text\r\n$END\r\n' > T
status=0
LD_PRELOAD=$shim MEANWHILE_AFTER_CREATE=app "$tarvold" app T > console || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: status $status"; cat console; exit 1; }
[ -f app ] || { echo "FAIL: the file put in place meanwhile was removed"; exit 1; }
[ "$(cat app)" = "written meanwhile by another program" ] ||
    { echo "FAIL: app holds '$(cat app)'"; exit 1; }
[ "$(cat app.C)" = "new text$(printf '\r')" ] || { echo "FAIL: app.C was not made"; exit 1; }
echo "PASS: the probe left the file put in place meanwhile"

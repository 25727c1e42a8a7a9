#!/bin/sh
# On Windows an update keeps what a replaced file is: a hidden file stays
# hidden, and a read-only file is refused as a run refuses it, left as it
# is, with status 1; the dry run of the update says the same. Run under
# Wine, whose prefix and server run_all.sh has set up.
#
#   update_keeps_attributes.sh TARVOLD_EXE
set -eu
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-attributes-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
printf '$BEGIN C\r\nold c\r\n$END\r\n$BEGIN HDR\r\nold h\r\n$END\r\n$BEGIN .TXT\r\nold t\r\n$END\r\n' > OLD.DAT
sed 's/old/new/' OLD.DAT > NEW.DAT
wine "$exe" app OLD.DAT > /dev/null 2>&1 || fail "the run of OLD.DAT failed"
wine cmd /c attrib +h app.C > /dev/null 2>&1
wine cmd /c attrib +r app.TXT > /dev/null 2>&1
attributes=$(wine cmd /c attrib 2> /dev/null | tr -d '\r')
printf '%s\n' "$attributes" | grep -q '^A   H .*app\.C$' && printf '%s\n' "$attributes" | grep -q '^A    R .*app\.TXT$' ||
    fail "the attributes could not be set: $attributes"
for mode in --dry-run ""; do
    status=0
    # shellcheck disable=SC2086
    wine "$exe" --update $mode OLD.DAT app NEW.DAT > console 2> /dev/null || status=$?
    [ "$status" -eq 1 ] && grep -q '^Error: app.TXT may not be written' console ||
        { cat console; fail "the read-only app.TXT was not refused ($mode), status $status"; }
done
grep -q '^app.C: updated' console || { cat console; fail "app.C was not updated"; }
attributes=$(wine cmd /c attrib 2> /dev/null | tr -d '\r')
printf '%s\n' "$attributes" | grep -q '^A   H .*app\.C$' || fail "app.C is no longer hidden: $attributes"
[ "$(tr -d '\r' < app.C)" = "new c" ] && [ "$(tr -d '\r' < app.TXT)" = "old t" ] ||
    fail "app.C is not the new one, or app.TXT changed"
[ -z "$(ls ./*.tarvold-new 2> /dev/null)" ] || fail "a new file stayed behind"
echo "PASS: a hidden file stays hidden, a read-only one is refused, and the dry run says so"

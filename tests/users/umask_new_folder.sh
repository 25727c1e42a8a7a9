#!/bin/sh
# A folder that the set-up makes under umask 0277 takes no file from a user
# who is not root: its owner may not write it. The dry run must say so too,
# not "would be created". Run as a user (as root, through setpriv as nobody;
# skipped, status 77, where neither can be had).
#
#   umask_new_folder.sh TARVOLD
set -eu
tarvold=$1
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv > /dev/null || exit 77
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-umask-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 777 "$work"
cd "$work"
printf 'x\r\n$BEGIN C\r\nc\r\n$END\r\n' > T
chmod 644 T
# The program where the user may run it: its own folder may be closed to
# others (a scratch folder of root's, as the source archive's check has).
cp "$tarvold" ./tarvold
chmod 755 ./tarvold
tarvold=$work/tarvold
for run in dry real; do
    option=""
    [ "$run" = dry ] && option=--dry-run
    status=0
    $as_user sh -c "umask 0277; '$tarvold' $option sub/myapp T" > "$run.console" || status=$?
    [ "$status" -eq 1 ] || { echo "FAIL: the $run run ended with status $status"; cat "$run.console"; exit 1; }
    grep -q "^Error: couldn't create output file SUB/MYAPP.C  !" "$run.console" ||
        { echo "FAIL: the $run run did not say the file cannot be made:"; cat "$run.console"; exit 1; }
    rm -rf sub
done
echo "PASS: the dry run and the run agree on a folder made under umask 0277"

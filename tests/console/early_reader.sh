#!/bin/sh
# A reader of the console that stops early (head -c 1, grep -q) meets no run
# cut short: every file is made whole, as in a run whose output is kept.
# Into a pipe the messages go out at the end; on a terminal each at once.
#
#   early_reader.sh TARVOLD SAMPLES_DIR
set -eu
tarvold=$1
template=$(cd "$2" && pwd)/gui/TARVOLD.DAT
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-early-reader-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
fail() { echo "FAIL: $*"; exit 1; }

mkdir kept cut
(cd kept && "$tarvold" myapp "$template" > console) || fail "the run failed"
status=0
(cd cut && "$tarvold" myapp "$template" | head -c 1 > /dev/null) || status=$?
[ "$status" -eq 0 ] || fail "the pipeline ended with status $status"
rm kept/console
diff -r kept cut || fail "with a reader that stopped early, the files differ"
echo "PASS: the run behind head -c 1 made every file whole: $(ls cut | tr '\n' ' ')"

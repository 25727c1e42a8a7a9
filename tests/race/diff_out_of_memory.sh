#!/bin/sh
# --diff and --update hold the files they compare in memory. When memory
# runs out (here a limit of 60 MB of address space, and a file of 100 MB)
# the run says so on its console and stops with its status of trouble, 2
# for --diff, 1 for --update, printing no half patch and writing nothing;
# it once died of std::bad_alloc, status 134.
#
#   diff_out_of_memory.sh TARVOLD
set -eu
tarvold=$1
limit=60000
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# A program built with the sanitizers cannot start in so little: skipped.
(ulimit -v "$limit" && "$tarvold" --version > /dev/null 2>&1) || { echo "SKIP: the program needs more than $limit KB to start"; exit 77; }
printf '$BEGIN C\r\nint a;\r\n$END\r\n' > T.DAT
cp T.DAT OLD.DAT
head -c 100000000 /dev/zero | tr '\0' x > app.C
cp app.C before.C
fail=0
for mode in --diff --update; do
    status=0
    case $mode in
    --diff) (ulimit -v "$limit" && exec "$tarvold" --diff app T.DAT) > console 2>&1 || status=$? ;;
    *) (ulimit -v "$limit" && exec "$tarvold" --update OLD.DAT app T.DAT) > console 2>&1 || status=$? ;;
    esac
    want=1
    [ "$mode" = --diff ] && want=2
    [ "$status" -eq "$want" ] && [ "$(tail -c 80 console | tr -d '\r' | tail -n 1)" = \
        "Error: out of memory: the files are too large to hold; the run stops here!" ] ||
        { echo "FAIL: $mode: status $status, $(tail -c 200 console)"; fail=1; }
    cmp -s app.C before.C || { echo "FAIL: $mode changed app.C"; fail=1; }
done
[ "$fail" -eq 0 ] && echo "PASS: out of memory, the run says so and stops"
exit "$fail"

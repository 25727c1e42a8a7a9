#!/bin/sh
# Runs the fuzz target for a bounded time from the seed corpus. Fails on any
# crash, sanitizer report, leak or hang (an input that runs over 10 s).
# Inputs reach 200 000 bytes: past the read and write blocks of 64 KB.
#
#   run_fuzz.sh FUZZ_RUN SECONDS
set -eu
fuzz_run=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-fuzz-run-XXXXXX")
# The program beside the fuzz target makes the files of two skeletons.
TARVOLD=$(cd "$(dirname "$fuzz_run")/.." && pwd)/tarvold
export TARVOLD
"$here/make_corpus.sh" "$here/../tests/e2e/cases" "$work/corpus"
echo "seed corpus: $(ls "$work/corpus" | wc -l) inputs; findings go to $work/"
"$fuzz_run" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=200000 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus"
rm -rf "$work"

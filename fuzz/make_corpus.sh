#!/bin/sh
# Builds the seed corpus from the end-to-end cases: for each case that has a
# template TARVOLD.DAT, its first run's arguments joined by tabs (myapp when
# it has none), a line feed, then the template's bytes; and the options of
# a run and of --check over two templates, one of them full of traps.
#
#   make_corpus.sh CASES_DIR CORPUS_DIR
set -eu
cases=$1
corpus=$2
mkdir -p "$corpus"
tab=$(printf '\t')
for case_dir in "$cases"/*/; do
    template="$case_dir/in/TARVOLD.DAT"
    [ -f "$template" ] || continue
    name=$(basename "$case_dir")
    {
        if [ -f "$case_dir/args" ]; then
            sed '/^----$/,$d' "$case_dir/args" | paste -s -d "$tab" -
        else
            echo myapp
        fi
        cat "$template"
    } > "$corpus/$name"
done
n=0
for template in "$cases/every_segment_kind/in/TARVOLD.DAT" "$cases/check_finds_every_trap/in/TRAPS.DAT"; do
    for line in "--check" "--dry-run${tab}myapp" "--no-clobber${tab}myapp" \
                "--dry-run${tab}--no-clobber${tab}sub/myapp" "--${tab}-x"; do
        n=$((n + 1))
        { printf '%s\n' "$line"; cat "$template"; } > "$corpus/options-$n"
    done
done

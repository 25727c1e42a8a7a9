#!/bin/sh
# Builds the seed corpus from the end-to-end cases: for each case that has a
# template, its first argument, a line feed, then the template's bytes.
#
#   make_corpus.sh CASES_DIR CORPUS_DIR
set -eu
cases=$1
corpus=$2
mkdir -p "$corpus"
for case_dir in "$cases"/*/; do
    template="$case_dir/in/TARVOLD.DAT"
    [ -f "$template" ] || continue
    name=$(basename "$case_dir")
    {
        if [ -f "$case_dir/args" ]; then head -n 1 "$case_dir/args"; else echo myapp; fi
        cat "$template"
    } > "$corpus/$name"
done

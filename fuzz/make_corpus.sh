#!/bin/sh
# Builds the seed corpus from the end-to-end cases: for each case that has a
# template TARVOLD.DAT, its first run's arguments joined by tabs (myapp when
# it has none), a line feed, then the template's bytes; the options of a run
# and of --check over two templates, one of them full of traps; and
# programs for --make-skeleton (the files of two skeletons' runs, made by
# the program $TARVOLD when it is set, and a small one); and a template of
# three read blocks, whose CR LF line ends and markers straddle each block
# edge, so that the fuzzer starts from inputs past a block.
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
# Programs for --make-skeleton: the files of a skeleton's run, cut by 1E.
rs=$(printf '\036')
for skeleton in console dll; do
    program=$(mktemp -d)
    (cd "$program" && "${TARVOLD:-true}" p "$cases/../../../samples/$skeleton/TARVOLD.DAT" > /dev/null 2>&1) || true
    {
        printf -- '--make-skeleton\n'
        for extension in .C .H .RC .DEF "" .TXT; do
            [ -f "$program/p$extension" ] && cat "$program/p$extension"
            printf '%s' "$rs"
        done
    } > "$corpus/make-skeleton-$skeleton"
    rm -rf "$program"
done
printf -- '--make-skeleton\nint p_start(void);\r\n/* p */\n%s#define P 1\n%sp.EXE: p.C\n\t$(CC) p.C\n' "$rs" "$rs" > "$corpus/make-skeleton-small"
# After $BEGIN C, a line of 4 087 bytes, then lines of 4 096: each CR is the last byte
# of a 4 KB piece (DOS's block) and of each 64 KB block.
{
    printf 'myapp\n$BEGIN C\r\n'
    awk 'BEGIN {
        line = sprintf("%4093s", ""); gsub(/ /, "x", line)
        printf "%s%%%%APP\r\n", substr(line, 1, 4080)
        for (i = 0; i < 40; i++) printf "%s%%%%APP%s\r\n", substr(line, 1, 2000), substr(line, 1, 2089)
    }'
    printf '$END\r\n'
} > "$corpus/three-blocks"

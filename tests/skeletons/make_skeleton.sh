#!/bin/bash
# --make-skeleton as users meet it:
# - every shipped skeleton, generated with a base path, made back into a
#   template and generated again, gives the same files;
# - so do random programs: a handful of files of random text lines, the
#   base path among them;
# - each thing a template cannot carry is refused, naming FILE:LINE, with
#   status 1 and nothing written: one row a refusal.
#
#   make_skeleton.sh TARVOLD SOURCE_DIR
set -euo pipefail
tarvold=$1
source=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-make-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# round_trip FOLDER BASE: FOLDER holds the files of BASE; its template is
# made, then run in a fresh folder: the files must come back, CR LF ends.
round_trip() {
    local folder=$1 base=$2 again
    (cd "$folder" && "$tarvold" --make-skeleton "$base" ../made.DAT > /dev/null) ||
        fail "--make-skeleton $base in $folder: $(cd "$folder" && "$tarvold" --make-skeleton "$base" 2>&1 | tail -n 1)"
    again=$(mktemp -d "$scratch/again-XXXXXX")
    (cd "$again" && "$tarvold" "$base" ../made.DAT > /dev/null) || fail "the made template of $folder did not run"
    local file
    for file in "$folder"/*; do
        # Each line end as CR LF; a last line without one stays so.
        sed 's/\r*$/\r/' "$file" > "$scratch/expected"
        if [ -s "$file" ] && [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" != '\n' ]; then
            head -c -1 "$scratch/expected" > "$scratch/expected.cut"
            mv "$scratch/expected.cut" "$scratch/expected"
        fi
        cmp -s "$scratch/expected" "$again/$(basename "$file")" || fail "$file did not come back the same"
    done
    [ "$(ls "$folder" | wc -l)" -eq "$(ls "$again" | wc -l)" ] || fail "$folder: other files came back"
    rm -rf "$again" "$scratch/made.DAT"
}

for skeleton in "$source"/samples/*/; do
    name=$(basename "$skeleton")
    rm -rf "$scratch/program"
    mkdir "$scratch/program"
    (cd "$scratch/program" && "$tarvold" myapp "$skeleton/TARVOLD.DAT" > /dev/null)
    round_trip "$scratch/program" myapp
    echo "the $name skeleton comes back the same through --make-skeleton"
done

# Random programs: lines of printable bytes, blanks and tabs, the base name
# and a dollar sign among them, LF or CR LF ends, one file without a last
# line end.
compared=0
for seed in $(seq 1 25); do
    rm -rf "$scratch/program"
    mkdir "$scratch/program"
    awk -v seed="$seed" -v folder="$scratch/program" 'BEGIN {
        srand(seed)
        split("C H RC DEF TXT A1", extensions, " ")
        files = 2 + int(rand() * 4)
        for (f = 1; f <= files; f++) {
            name = folder "/prog." extensions[f]
            if (f == files) name = folder "/prog"
            lines = int(rand() * 30)
            for (l = 1; l <= lines; l++) {
                text = ""
                words = int(rand() * 12)
                for (w = 0; w < words; w++) {
                    r = rand()
                    if (r < 0.15) text = text "prog"
                    else if (r < 0.2) text = text "$(CC) x"
                    else if (r < 0.25) text = text "\t"
                    else {
                        n = 1 + int(rand() * 8)
                        for (c = 0; c < n; c++) text = text sprintf("%c", 33 + int(rand() * 93))
                    }
                    text = text " "
                }
                if (l == lines && f == 1) printf "%s", text > name
                else printf "%s%s\n", text, (rand() < 0.5 ? "\r" : "") > name
            }
            close(name)
        }
    }'
    # A line that reads as a directive or holds the marker is refused, as
    # the table below shows; such a random program is left out.
    if grep -qiE '\$BEGIN |\$END|%%(APP|BASE|IDENT|MACRO|YEAR)' "$scratch/program"/* 2> /dev/null; then
        continue
    fi
    round_trip "$scratch/program" prog
    compared=$((compared + 1))
done
[ "$compared" -ge 10 ] || fail "only $compared random programs were compared"
echo "$compared random programs come back the same"

# The refusals: a file's bytes, and the error line expected.
refused() {
    local bytes=$1 want=$2
    rm -rf "$scratch/refused"
    mkdir "$scratch/refused"
    printf "$bytes" > "$scratch/refused/app.C"
    local status=0
    (cd "$scratch/refused" && "$tarvold" --make-skeleton app out.DAT > ../console) || status=$?
    [ "$status" -eq 1 ] || fail "app.C holding '$bytes': status $status"
    [ "$(tr -d '\r' < "$scratch/console")" = "$want" ] ||
        fail "app.C holding '$bytes': $(cat "$scratch/console"), expected $want"
    [ ! -e "$scratch/refused/out.DAT" ] || fail "a refused template was written"
}
long=$(printf 'x%.0s' $(seq 1 251))
refused 'a\nb\0c\n' "Error: app.C:2: a NUL byte: this is no text; put binary data, such as an icon, into the resource script as data"
refused 'a\x1ab\n' "Error: app.C:1: a Ctrl-Z, which would end the template"
refused 'a\rb\n' "Error: app.C:1: a carriage return without a line feed, which no template gives back"
refused 'a\x01b\n' "Error: app.C:1: the control byte 01: this is no text; put binary data, such as an icon, into the resource script as data"
refused "${long} app\n" "Error: app.C:1: the template made does not give this line back (a marker cut at the edge of a 255-character piece)"
# Lines that a template would take as directives, or whose markers it
# would replace, become $TEXT lines and come back, also past a piece of 255
# characters; started as another program, they keep their text and take
# its name; and --update from the made template to a copy with one other
# line changed keeps them.
rm -rf "$scratch/texts" && mkdir "$scratch/texts"
{
    printf 'int x;\r\n/* $END */\r\n'
    printf 'x\r\n$begin c\r\n'
    printf 'print "$end of app";\r\n'
    printf 'char *m = "%%%%APP", *p = "100%%%%%%%% %%%%%%BASE";\r\n'
    printf '$TEXT app\r\n$MARKERS\r\n$VALUE %%%%X y\r\n'
    printf '%s $END %%%%APP app\r\n' "$(printf 'y%.0s' $(seq 1 300))"
    printf 'last app\r\n'
} > "$scratch/texts/app.C"
round_trip "$scratch/texts" app
(cd "$scratch/texts" && "$tarvold" --make-skeleton app ../texts.DAT > /dev/null)
[ "$(grep -c '^\$TEXT ' "$scratch/texts.DAT")" -eq 8 ] ||
    fail "the lines that need it are not all \$TEXT lines: $(grep -n '' "$scratch/texts.DAT")"
rm -rf "$scratch/other" && mkdir "$scratch/other"
(cd "$scratch/other" && "$tarvold" other ../texts.DAT > /dev/null)
sed 's/app/other/g' "$scratch/texts/app.C" > "$scratch/expected"
cmp -s "$scratch/expected" "$scratch/other/other.C" || {
    diff "$scratch/expected" "$scratch/other/other.C" | cat -A || :
    fail "the \$TEXT lines started as other did not take its name alone"
}
cp "$scratch/texts/app.C" "$scratch/texts.orig"
sed 's/^last %%IDENT\r$/last %%IDENT, changed\r/' "$scratch/texts.DAT" > "$scratch/texts-2.DAT"
(cd "$scratch/texts" && "$tarvold" --update ../texts.DAT app ../texts-2.DAT > ../console) ||
    fail "--update to the changed copy: $(cat "$scratch/console")"
{ sed '$d' "$scratch/texts.orig"; printf 'last app, changed\r\n'; } > "$scratch/updated"
cmp -s "$scratch/updated" "$scratch/texts/app.C" || {
    diff "$scratch/updated" "$scratch/texts/app.C" | cat -A || :
    fail "--update did not keep the \$TEXT lines"
}
echo "lines of directive text and of markers' text are \$TEXT lines that come back and update"
# A NUL is refused where it stands, before its line ends: a file of NULs
# alone is not read to its end first.
head -c 2000000 /dev/zero > "$scratch/nuls"
rm -rf "$scratch/refused" && mkdir "$scratch/refused"
cp "$scratch/nuls" "$scratch/refused/app.C"
(cd "$scratch/refused" && "$tarvold" --make-skeleton app out.DAT > ../console) || :
[ "$(tr -d '\r' < "$scratch/console")" = "Error: app.C:1: a NUL byte: this is no text; put binary data, such as an icon, into the resource script as data" ] ||
    fail "a file of NULs: $(cat "$scratch/console")"
# A line of 16384 bytes, the longest taken, comes back; one byte more is
# refused.
rm -rf "$scratch/longest" && mkdir "$scratch/longest"
{ head -c 16384 /dev/zero | tr '\0' x; printf '\r\n'; } > "$scratch/longest/app.C"
round_trip "$scratch/longest" app
refused "$(head -c 16385 /dev/zero | tr '\0' x)\\n" "Error: app.C:1: a line longer than 16384 bytes"
# The longest line of the shortest value, each byte of it a marker of 32
# characters: the line made is 16 times as long, and some marker in it
# straddles the edge of a piece, which the made template is refused for.
rm -rf "$scratch/markers" && mkdir "$scratch/markers"
for _ in $(seq 8192); do printf 'a '; done > "$scratch/markers/app.C"
printf '\n' >> "$scratch/markers/app.C"
status=0
(cd "$scratch/markers" && "$tarvold" --make-skeleton --set ABCDEFGHIJKLMNOPQRSTUVWXYZABCD=a app ../made.DAT > ../console) ||
    status=$?
[ "$status" -eq 1 ] && grep -q 'app.C:1: the template made does not give this line back' "$scratch/console" ||
    fail "a line of 8192 one-byte values: status $status, $(cat "$scratch/console")"
[ ! -e "$scratch/made.DAT" ] || fail "a line of 8192 one-byte values: a template was left"
echo "each thing a template cannot carry is refused, naming the file and the line"

# A FIFO or a device where a file of the program is, is named and never
# read: a FIFO would be waited on, /dev/zero read for ever.
for kind in fifo device; do
    rm -rf "$scratch/odd" && mkdir "$scratch/odd"
    printf 'int x;\n' > "$scratch/odd/app.C"
    if [ "$kind" = fifo ]; then mkfifo "$scratch/odd/app.H"; else ln -s /dev/zero "$scratch/odd/app.H"; fi
    status=0
    (cd "$scratch/odd" && timeout 20 "$tarvold" --make-skeleton app out.DAT > ../console) || status=$?
    [ "$status" -eq 1 ] || fail "app.H a $kind: status $status"
    [ "$(tr -d '\r' < "$scratch/console")" = "Error: app.H is no regular file but a FIFO or a device; --make-skeleton reads files alone" ] ||
        fail "app.H a $kind: $(cat "$scratch/console")"
    [ ! -e "$scratch/odd/out.DAT" ] || fail "a template was written beside a $kind"
done
echo "a FIFO or a device among the program's files is refused, never read"
echo "PASS: --make-skeleton"

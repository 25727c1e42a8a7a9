#!/bin/sh
# An update killed at any moment leaves every file of the program old or
# new, never half written, and after one more update no new file of its
# own stays beside them. Each write, flush, link and rename of a whole
# update is made to kill the program in turn (strace's fault injection),
# then the update is killed at RANDOM moments of its run; after each, every
# file is compared with what it held and with what the update gives it, and
# the update run once more must finish the work and leave no
# NAME.tarvold-new. strace also shows the order that makes it safe: each
# new file flushed to the disk before it is named and renamed over the old,
# and its folder flushed after.
#
#   update_killed.sh TARVOLD [MEGABYTES [RANDOM]]
set -eu
tarvold=$1
megabytes=${2:-4}
random_kills=${3:-20}
command -v strace > /dev/null || { echo "SKIP: no strace"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-killed-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0
say_fail() { echo "FAIL: $*"; fail=1; }

# Two templates of three files, each file about MEGABYTES/3 MB; the user
# edits one file (merged), leaves one as it was made (updated), and the
# third is new in the new template (created).
lines=$((megabytes * 1024 * 1024 / 3 / 40))
body() { awk -v n="$lines" -v tag="$1" 'BEGIN { for (i = 0; i < n; i++) printf "line %d of %%%%APP, %s, to fill 40\r\n", i, tag }'; }
{ printf '$BEGIN C\r\n'; body old; printf '$END\r\n$BEGIN HDR\r\n'; body old; printf '$END\r\n'; } > OLD.DAT
{ printf '$BEGIN C\r\n'; body new; printf '$END\r\n$BEGIN HDR\r\n'; body new; printf '$END\r\n'
  printf '$BEGIN .TXT\r\n'; body added; printf '$END\r\n'; } > NEW.DAT
mkdir before
(cd before && "$tarvold" app ../OLD.DAT > /dev/null && { printf '/* mine */\r\n'; cat app.C; } > mine &&
    mv mine app.C)
# What the update gives each file, from a whole update.
mkdir after
cp before/* after/
(cd after && "$tarvold" --update ../OLD.DAT app ../NEW.DAT > ../console) || :
grep -q '^app.C: merged' console && grep -q '^app.H: updated' console && grep -q '^app.TXT: created' console ||
    { cat console; echo "FAIL: the update did not give the verdicts expected"; exit 1; }

# Every file of `folder` is the one it was, or the one the update gives.
old_or_new() {
    folder=$1 what=$2
    for file in app.C app.H app.TXT; do
        if [ -e "before/$file" ] && cmp -s "$folder/$file" "before/$file"; then continue; fi
        if [ ! -e "before/$file" ] && [ ! -e "$folder/$file" ]; then continue; fi
        cmp -s "$folder/$file" "after/$file" || say_fail "$what: $file is neither old nor new"
    done
}
# One more update ends the work: the files are the update's, and nothing
# of its own stays beside them.
finishes() {
    folder=$1 what=$2
    (cd "$folder" && "$tarvold" --update ../OLD.DAT app ../NEW.DAT > /dev/null) || :
    for file in app.C app.H app.TXT; do
        cmp -s "$folder/$file" "after/$file" || say_fail "$what: $file is not the update's after one more"
    done
    for left in "$folder"/*.tarvold-new; do
        [ ! -e "$left" ] || say_fail "$what: $left stayed behind one more update"
    done
}

# The order of the calls: each new file flushed, then named (a link to it,
# or its own name), renamed over the old, and the folder flushed after.
rm -rf order && mkdir order && cp before/* order/
(cd order && strace -f -y -o ../order.log -e trace=fsync,linkat,link,rename,renameat,renameat2 \
    "$tarvold" --update ../OLD.DAT app ../NEW.DAT > /dev/null) || :
awk '
    /fsync\(/ && /tarvold-new|deleted/ { flushed++ }
    /rename/ && /tarvold-new/ { if (flushed <= renamed) { print "renamed before its flush: " $0; bad = 1 } renamed++; pending = 1 }
    /fsync\(/ && !/tarvold-new|deleted/ { if (pending) { pending = 0; folders++ } }
    END { if (renamed == 0 || folders < renamed || bad) { print "renames " renamed ", folders flushed after " folders; exit 1 } }
' order.log || { say_fail "the calls are not in the order that makes a replace safe:"; cat order.log; }

# Killed at each call in turn.
for call in write fsync linkat rename; do
    rm -rf count && mkdir count && cp before/* count/
    (cd count && strace -f -o ../count.log -e trace=$call "$tarvold" --update ../OLD.DAT app ../NEW.DAT > /dev/null) || :
    calls=$(grep -c "$call(" count.log || :)
    n=1
    while [ "$n" -le "$calls" ]; do
        rm -rf killed && mkdir killed && cp before/* killed/
        (cd killed && strace -f -o /dev/null -e trace=$call -e inject=$call:signal=KILL:when=$n \
            "$tarvold" --update ../OLD.DAT app ../NEW.DAT || :) > /dev/null 2>&1
        old_or_new killed "killed at $call $n of $calls"
        finishes killed "killed at $call $n of $calls"
        n=$((n + 1))
    done
    echo "killed at each of the $calls calls of $call: every file old or new, finished by one more"
done

# Killed at random moments of a whole update's run.
start=$(date +%s%N)
(cd count && rm -f ./* && cp ../before/* . && "$tarvold" --update ../OLD.DAT app ../NEW.DAT > /dev/null) || :
length=$((($(date +%s%N) - start) / 1000))
i=1
while [ "$i" -le "$random_kills" ]; do
    rm -rf killed && mkdir killed && cp before/* killed/
    delay=$(awk -v seed="$i" -v run="$length" 'BEGIN { srand(seed); printf "%.6f", rand() * run / 1000000 }')
    (cd killed && exec "$tarvold" --update ../OLD.DAT app ../NEW.DAT) > /dev/null 2>&1 &
    runner=$!
    sleep "$delay"
    kill -9 "$runner" 2> /dev/null || :
    wait "$runner" > /dev/null 2>&1 || :
    old_or_new killed "killed after $delay s"
    finishes killed "killed after $delay s"
    i=$((i + 1))
done
echo "killed at $random_kills random moments of a run of $length microseconds: every file old or new"
[ "$fail" -eq 0 ] && echo "PASS: an update killed at any moment leaves every file old or new"
exit "$fail"

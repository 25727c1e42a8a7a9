#!/usr/bin/env bash
# Under `set -o pipefail`, `producer | grep -q word` (or `| head`) fails
# whenever the reader stops before the producer's last write: the producer
# dies of SIGPIPE and the pipe reports it, more often the fewer processors
# the machine has. Each shell script of the repository that sets pipefail
# is read for such a pipe; the fix is to capture the producer's output
# first and test that.
#
#   early_readers.sh REPOSITORY
set -eu
cd "$1"
found=0
# The tree as it stands (a source archive has no git), builds left out.
while IFS= read -r -d '' script; do
    [ "$(head -c 2 "$script" | tr -d '\0')" = '#!' ] || continue
    # Only a script that turns the option on (set -o ..., set -euo ...);
    # one that merely names it, as this one does, is left alone.
    grep -qE '^[[:space:]]*set[[:space:]]+(-[A-Za-z]*o|-o)[[:space:]]+pipefail' "$script" || continue
    pipes=$(grep -nE '(^|[^|])\|[[:space:]]*(grep[[:space:]]+(-[A-Za-z]*q|--quiet)|head([[:space:]]|$))' "$script" |
        grep -vE '^[0-9]+:[[:space:]]*#') || true
    if [ -n "$pipes" ]; then
        printf 'FAIL: %s pipes a producer into an early reader under pipefail:\n%s\n' "$script" "$pipes"
        found=1
    fi
done < <(find . \( -name .git -o -name 'build*' -o -name demo \) -prune -o -type f -print0)
[ "$found" -eq 0 ] || exit 1
echo "PASS: no script under pipefail pipes a producer into grep -q or head"

#!/bin/bash
# Every base path a Windows user types builds, for 64-bit and 32-bit
# Windows, from the folder of its files, without a warning; a base path that
# no make file can build is refused before anything is made, naming the
# character. One row a base path:
#   build NAME    the run makes the files, and make -f NAME makes NAME.EXE
#                 (a dll: NAME.DLL and NAME-host.EXE) for both targets
#   refuse NAME C the run ends with status 1, names C, and makes nothing
# Exit status 77 (skipped) without the MinGW-w64 cross tools.
#
#   base_paths.sh TARVOLD SKELETON_DIR
set -euo pipefail
tarvold=$1
skeleton=$(cd "$2" && pwd)/TARVOLD.DAT
for tool in x86_64-w64-mingw32-g++ i686-w64-mingw32-g++ make; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-base-paths-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
built=$(grep -q '^\$BEGIN \.HST' "$skeleton" && echo DLL || echo EXE)

build() {
    local base=$1 folder name files
    folder=$(mktemp -d "$scratch/row-XXXXXX")
    (cd "$folder" && "$tarvold" -- "$base" "$skeleton" > "$scratch/console" 2>&1) ||
        fail "$base: the run failed: $(cat "$scratch/console")"
    name=${base##*/}
    files=$folder
    case $base in */*) files=$folder/${base%/*} ;; esac
    for cross in x86_64-w64-mingw32- i686-w64-mingw32-; do
        (cd "$files" && make -f "./$name" CROSS="$cross" 'WARNINGS=-Wall -Wextra -Wpedantic -Werror' \
            > "$scratch/build.log" 2>&1) || { cat "$scratch/build.log"; fail "$base: make for $cross failed"; }
        if grep -i 'warning' "$scratch/build.log"; then fail "$base: make for $cross warns"; fi
        [ -f "$files/build/${cross%%-*}-release/$name.$built" ] ||
            fail "$base: no build/${cross%%-*}-release/$name.$built: $(ls "$files/build/${cross%%-*}-release")"
    done
    rm -rf "$folder"
    echo "built: $base"
}

refuse() {
    local base=$1 character=$2 folder status=0
    folder=$(mktemp -d "$scratch/row-XXXXXX")
    (cd "$folder" && "$tarvold" -- "$base" "$skeleton" > "$scratch/console" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "$base: status $status, not 1"
    grep -qF "Error: the base name ${base##*/} holds '$character'" "$scratch/console" ||
        fail "$base: the error does not name $character: $(cat "$scratch/console")"
    [ -z "$(ls -A "$folder")" ] || fail "$base: the refused run made $(ls -A "$folder")"
    rm -rf "$folder"
    echo "refused: $base"
}

build 'my app'
build 'my dir/my app'
build 'my-app'
build 'my+app'
build 'my,app'
build 'my@app'
build 'my~app'
build "my'app"
build 'my!app'
build 'my&app'
build '1app'
build 'café'
build '漢字'
build 'my#app'
build 'my(app)'
build '-app'
refuse 'my$app' '$'
refuse 'my%app' '%'
refuse 'my;app' ';'
refuse 'my=app' '='
refuse 'my[app]' '['
refuse 'dir/my:app' ':'
echo "PASS: every base path of the table builds or is refused"

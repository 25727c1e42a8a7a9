#!/bin/sh
# Runs the tool on the shipped sample skeleton in a scratch folder, as the
# README tells a newcomer to, and builds the generated program with its own
# make file: the result must be a Windows GUI executable whose stack size is
# the one its module-definition file asks for.
#
#   sample_skeleton.sh TARVOLD SAMPLE BANNER CONSOLE
#
# BANNER and CONSOLE hold the console bytes expected, the banner first.
#
# Exits 77 (skipped) after the generation checks when the MinGW-w64 cross
# tools are not installed.
set -eu
tarvold=$1
sample=$2
banner=$3
console=$4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-sample-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

cp "$sample" TARVOLD.DAT
"$tarvold" myapp > console
cat "$banner" "$console" > console.expected
if ! cmp -s console console.expected; then
    echo "FAIL: the console differs from $console:"
    od -c console | head -40
    exit 1
fi
for file in myapp.C myapp.H myapp.RC myapp.DEF myapp myapp.TXT; do
    test -s "$file" || { echo "FAIL: $file was not generated"; exit 1; }
    if grep -q '%%APP' "$file"; then
        echo "FAIL: $file still holds a marker"
        exit 1
    fi
done
rm console.expected
test "$(ls | wc -l)" -eq 8 || { echo "FAIL: unexpected files:"; ls; exit 1; }

if ! command -v x86_64-w64-mingw32-gcc > /dev/null || ! command -v x86_64-w64-mingw32-windres > /dev/null; then
    echo "SKIP: the MinGW-w64 cross tools are not installed"
    exit 77
fi
cp myapp makefile.before
make -f myapp
cmp -s myapp makefile.before || { echo "FAIL: the build rewrote its own make file"; exit 1; }
headers=$(x86_64-w64-mingw32-objdump -p myapp.EXE)
echo "$headers" | grep -q 'Subsystem[[:space:]]*00000002[[:space:]]*(Windows GUI)' ||
    { echo "FAIL: myapp.EXE is no Windows GUI executable"; exit 1; }
echo "$headers" | grep -q 'SizeOfStackReserve[[:space:]]*0*200000$' ||
    { echo "FAIL: the stack size of myapp.DEF did not reach the linker"; exit 1; }
make -f myapp clean
test ! -e myapp.EXE || { echo "FAIL: make clean left myapp.EXE"; exit 1; }
echo "the sample skeleton builds a Windows GUI program"

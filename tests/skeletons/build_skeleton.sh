#!/bin/sh
# Generates a skeleton with the tool and builds it as its user would, for
# 64-bit and 32-bit Windows with warnings as errors, from a base path with
# a directory (make -f sub/myapp from the folder where the tool ran), then
# checks the files built: the subsystem (or a DLL with the exports its DEF
# names), Unicode (W) imports only, the manifest among the resources, the
# DEF's stack reserve in the header, and no debug sections (that no line of
# the template is cut into pieces, --check tells: the skeleton/check tests).
# Exit status 77 (skipped) without the MinGW-w64 cross tools.
#
#   build_skeleton.sh TARVOLD SKELETON_DIR
#
# The kind of program, from the template itself: a dll when it has a host
# program (a $BEGIN .HST segment), a console program when its make file
# links with -mconsole, else a window program.
set -eu
tarvold=$1
skeleton=$(cd "$2" && pwd)/TARVOLD.DAT
if grep -q '^\$BEGIN \.HST' "$skeleton"; then
    kind=dll
elif grep -q -- '-mconsole' "$skeleton"; then
    kind=console
else
    kind=gui
fi

for tool in x86_64-w64-mingw32-gcc i686-w64-mingw32-gcc make; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-skeleton-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
fail() { echo "FAIL: $*"; exit 1; }

"$tarvold" sub/myapp "$skeleton" > console || { cat console; fail "the tool failed"; }
grep -q 'Warning' console && { cat console; fail "the skeleton draws warnings"; }

# Every import of a PE file, as DLL:NAME.
imports() {
    "${1}objdump" -p "$2" | awk '/DLL Name:/ { dll = $3; next }
        dll != "" && NF == 0 { dll = "" }
        dll != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 { print dll ":" $3 }'
}

for cross in x86_64-w64-mingw32- i686-w64-mingw32-; do
    make -f sub/myapp clean > /dev/null
    make -f sub/myapp CROSS="$cross" WARNINGS="-Wall -Wextra -Wpedantic -Werror" > build.log 2>&1 ||
        { cat build.log; fail "the $cross build failed"; }
    # Any warning at all, of the compiler, windres or the linker.
    grep -i 'warning' build.log && fail "the $cross build warns"
    if [ "$kind" = dll ]; then
        program=sub/myapp-host.EXE
        library=sub/myapp.DLL
        "${cross}objdump" -f "$library" | grep -q 'DLL' || fail "$library is no DLL"
        exports=$("${cross}objdump" -p "$library" | sed -n '/Ordinal\/Name Pointer/,/^$/p' |
                  awk '/^\t\[/ { print $NF }' | sort | tr '\n' ' ')
        [ "$exports" = "AddNumbers LibraryVersion " ] || fail "$library exports: $exports"
    else
        program=sub/myapp.EXE
        want=$([ "$kind" = console ] && echo '00000003' || echo '00000002')
        "${cross}objdump" -p "$program" | grep -q "^Subsystem.*$want" ||
            fail "$program is not of the $kind subsystem"
        "${cross}objdump" -p "$program" | grep -q 'SizeOfStackReserve.*0*400000$' ||
            fail "$program lacks the DEF's stack reserve of 4 MiB"
    fi
    # The 32-bit startup code of the MinGW-w64 runtime itself calls these
    # two ANSI functions; nothing of the program may.
    ansi=$(imports "$cross" "$program" | grep -E '[a-z0-9]A$' |
           grep -vE '^KERNEL32.dll:(GetModuleHandleA|LoadLibraryA)$' || true)
    [ -z "$ansi" ] || fail "$program imports ANSI functions: $ansi"
    "${cross}windres" -i "$program" -O rc | grep -q '^1 24 /\* RT_MANIFEST \*/' ||
        fail "$program has no manifest among its resources"
    for built in sub/*.EXE sub/*.DLL; do
        [ -f "$built" ] || continue
        "${cross}objdump" -h "$built" | grep -q '\.debug' && fail "$built holds debug sections"
    done
    echo "$cross: $(ls sub | grep -E '\.(EXE|DLL)$' | tr '\n' ' ')built and checked"
done

# DEBUG=1 keeps the debug sections.
make -f sub/myapp clean > /dev/null
make -f sub/myapp DEBUG=1 > build.log 2>&1 || { cat build.log; fail "the DEBUG=1 build failed"; }
x86_64-w64-mingw32-objdump -h "$program" | grep -q '\.debug' || fail "DEBUG=1 gave no debug sections"
echo "PASS: the $kind skeleton"

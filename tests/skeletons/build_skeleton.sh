#!/bin/sh
# Generates a skeleton with the tool and works with it as its user would,
# with the MinGW-w64 cross tools, for 64-bit and 32-bit Windows, every build
# free of warnings:
#   - builds it from the folder where the tool ran (make -f sub/myapp), and
#     checks the files built: the subsystem (or a DLL with the exports its
#     DEF names, and an import library that C++ links with), Unicode (W)
#     imports only, the manifest among the resources, the DEF's stack
#     reserve, large address awareness for i686, no debug sections;
#   - edits each source file that the make file names (a comment at its
#     end) and builds again, for
#     each target: the program is made anew each time, and the make file is
#     never remade;
#   - switches CROSS= and DEBUG=1 without a clean: each build in a folder of
#     its own, the others kept; only DEBUG=1 on the command line makes a
#     debug build, with -g -O0 and no -O2; two programs in one folder clean
#     apart; builds with -j8 from clean, for each target;
#   - builds from the files' own folder for the base paths sub/myapp,
#     work\myapp, my-app and café, for each target;
#   - compiles every C and C++ source with clang for both targets, when
#     clang is installed;
#   - reads back the version information of each target's program: the
#     skeleton's defaults, and the values given with --set (quotes,
#     backslashes, &, <, %, a trigraph, non-ASCII) as typed, and its About
#     box's, where it has one.
# That no line of the template is cut into pieces, --check tells (the
# skeleton/check tests).
# Exit status 77 (skipped) without the MinGW-w64 cross tools.
#
#   build_skeleton.sh TARVOLD SKELETON_DIR
#
# The kind of program, from the template itself: a dll when it has a host
# program (a $BEGIN .HST segment), a console program when its make file
# links with -mconsole, else a window program; in C++ when it has a
# $BEGIN .CPP segment.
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
compiler=gcc
grep -q '^\$BEGIN \.CPP' "$skeleton" && compiler=g++

for tool in x86_64-w64-mingw32-$compiler i686-w64-mingw32-$compiler make; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-skeleton-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
fail() { echo "FAIL: $*"; exit 1; }
strict='WARNINGS=-Wall -Wextra -Wpedantic -Werror'

# Generates the skeleton as base path $1 in the current folder.
generate() {
    "$tarvold" "$1" "$skeleton" > console || { cat console; fail "the tool failed for $1"; }
    grep -q 'Warning' console && { cat console; fail "the skeleton draws warnings for $1"; }
    return 0
}
# Runs make with the arguments given; fails on an error or a warning.
build() {
    make "$@" "$strict" > build.log 2>&1 || { cat build.log; fail "make $* failed"; }
    if grep -i 'warning' build.log; then fail "make $* warns"; fi
    return 0
}

# Every import of a PE file, as DLL:NAME.
imports() {
    "${1}objdump" -p "$2" | awk '/DLL Name:/ { dll = $3; next }
        dll != "" && NF == 0 { dll = "" }
        dll != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 { print dll ":" $3 }'
}

# Checks the files of build folder $2 (of cross prefix $1).
inspect() {
    cross=$1
    out=$2
    if [ "$kind" = dll ]; then
        program=$out/myapp-host.EXE
        library=$out/myapp.DLL
        "${cross}objdump" -f "$library" | grep -q 'DLL' || fail "$library is no DLL"
        exports=$("${cross}objdump" -p "$library" | sed -n '/Ordinal\/Name Pointer/,/^$/p' |
                  awk '/^\t\[/ { print $NF }' | sort | tr '\n' ' ')
        [ "$exports" = "AddNumbers LibraryVersion " ] || fail "$library exports: $exports"
        # A C++ program calls the exports by name through the import library.
        printf '#include "myapp.H"\nint main() { return AddNumbers(2, 3) == 5 && LibraryVersion() != 0 ? 0 : 1; }\n' \
            > sub/user.cpp
        "${cross}g++" -Wall -Wextra -Wpedantic -Werror -static-libgcc -static-libstdc++ sub/user.cpp -L"$out" -lmyapp -o "$out/user.exe" ||
            fail "a C++ program does not link with $out/libmyapp.dll.a"
        rm -f sub/user.cpp "$out/user.exe"
    else
        program=$out/myapp.EXE
        want=$([ "$kind" = console ] && echo '00000003' || echo '00000002')
        "${cross}objdump" -p "$program" | grep -q "^Subsystem.*$want" ||
            fail "$program is not of the $kind subsystem"
        "${cross}objdump" -p "$program" | grep -q 'SizeOfStackReserve.*0*400000$' ||
            fail "$program lacks the DEF's stack reserve of 4 MiB"
    fi
    # The 32-bit startup code of the MinGW-w64 runtime itself calls two ANSI
    # functions, and its C++ runtime (its threads) three more; nothing of
    # the program may.
    runtime='GetModuleHandleA|LoadLibraryA'
    [ "$compiler" = g++ ] && runtime="$runtime|CreateEventA|CreateSemaphoreA|OutputDebugStringA"
    ansi=$(imports "$cross" "$program" | grep -E '[a-z0-9]A$' | grep -vE "^KERNEL32.dll:($runtime)\$" || true)
    [ -z "$ansi" ] || fail "$program imports ANSI functions: $ansi"
    "${cross}windres" -i "$program" -O rc | grep -q '^1 24 /\* RT_MANIFEST \*/' ||
        fail "$program has no manifest among its resources"
    for built in "$out"/*.EXE "$out"/*.DLL; do
        [ -f "$built" ] || continue
        if [ "$cross" = i686-w64-mingw32- ]; then
            "${cross}objdump" -p "$built" | grep -q 'large address aware' || fail "$built is not large address aware"
        fi
        "${cross}objdump" -h "$built" | grep -q '\.debug' && fail "$built holds debug sections"
    done
    echo "$out: $(cd "$out" && ls | grep -E '\.(EXE|DLL)$' | tr '\n' ' ')built and checked"
}

generate sub/myapp
make -f sub/myapp clean > /dev/null
for cross in x86_64-w64-mingw32- i686-w64-mingw32-; do
    build -f sub/myapp CROSS="$cross"
    inspect "$cross" "sub/build/${cross%%-*}-release"
done
# The skeleton's values in the version information of what it builds:
# its defaults, and those that --set gives.
versioned() {
    [ "$kind" = dll ] && echo "$1/myapp.DLL" || echo "$1/myapp.EXE"
}
holds_version() {
    cross=$1 built=$2
    shift 2
    resources=$("${cross}windres" -i "$built" -O rc)
    for text in "$@"; do
        printf "%s\n" "$resources" | grep -qF -- "$text" || fail "the version information of $built lacks $text"
    done
}
year=$(date -u ${SOURCE_DATE_EPOCH:+-d "@$SOURCE_DATE_EPOCH"} +%Y)
# (A skeleton made from a program names no values.)
if grep -q '^\$VALUE %%VERSION ' "$skeleton"; then
    for cross in x86_64-w64-mingw32- i686-w64-mingw32-; do
        holds_version "$cross" "$(versioned "sub/build/${cross%%-*}-release")" \
            'VALUE "CompanyName", "The myapp authors"' 'VALUE "FileVersion", "1.0.0.0"' \
            ' FILEVERSION 1, 0, 0, 0'
    done
    # Texts that break a resource script, a C string or XML when written
    # as typed: quotes, backslashes, &, <, %, a trigraph, non-ASCII. windres
    # gives them back in its own escapes: "" for a quote, \\ for a
    # backslash, UTF-16 units in octal or hex.
    mkdir values
    (cd values && "$tarvold" --set 'AUTHOR=C:\Users\ß' --set 'COMPANY=Joe "J" & <Sons>' \
        --set "DESCRIPTION=A program of one's own, 100% ??! é漢" --set VERSION=3.2.1.65535 \
        myapp "$skeleton" > console) ||
        { cat values/console; fail "the tool failed with values"; }
    for cross in x86_64-w64-mingw32- i686-w64-mingw32-; do
        (cd values && build -f myapp CROSS="$cross")
        holds_version "$cross" "$(versioned "values/build/${cross%%-*}-release")" \
            'VALUE "CompanyName", "Joe ""J"" & <Sons>"' \
            "VALUE \"FileDescription\", L\"A program of one's own, 100% ??! \\351\\x6f22\"" \
            'VALUE "FileVersion", "3.2.1.65535"' 'VALUE "ProductVersion", "3.2.1.65535"' \
            ' FILEVERSION 3, 2, 1, 65535' ' PRODUCTVERSION 3, 2, 1, 65535' \
            "VALUE \"LegalCopyright\", L\"Copyright (C) $year C:\\\\Users\\\\\\337\""
        if grep -q 'LTEXT "%%RC_COMPANY"' "$skeleton"; then
            holds_version "$cross" "$(versioned "values/build/${cross%%-*}-release")" \
                'LTEXT "Joe ""J"" & <Sons>"' "LTEXT L\"Copyright (C) $year C:\\\\Users\\\\\\337\""
        fi
        echo "values/build/${cross%%-*}-release: the values given are in its version information as typed"
    done
fi

# The 64-bit build still there, up to date, after the 32-bit one.
make -q -C sub -f myapp || fail "the 64-bit build is not up to date after the 32-bit one"

# Each source edited, then built again for each target: a program or the
# DLL is made anew, and the make file is never remade from a source of its
# name.
program=sub/build/x86_64-release/myapp.EXE
[ "$kind" = dll ] && program=sub/build/x86_64-release/myapp-host.EXE
for cross in x86_64-w64-mingw32- i686-w64-mingw32-; do
    out=sub/build/${cross%%-*}-release
    for source in sub/myapp.*; do
        # Only what the make file builds from: notes and settings are no
        # sources (the .TXT, an .INI a program keeps beside it).
        grep -q "myapp\.${source##*.}\b" sub/myapp || continue
        case $source in
            *.TXT) continue ;;
            *.RC | *.HRC) comment='// edited' ;;
            *.DEF) comment='; edited' ;;
            *.MFT) comment='<!-- edited -->' ;;
            *) comment='/* edited */' ;;
        esac
        before=$(ls --full-time "$out"/*.EXE "$out"/*.DLL 2>/dev/null || true)
        echo "$comment" >> "$source"
        build -f sub/myapp CROSS="$cross"
        [ "$before" != "$(ls --full-time "$out"/*.EXE "$out"/*.DLL 2>/dev/null || true)" ] ||
            fail "after an edit of $source nothing was built again in $out"
        grep -q '^# Makes ' sub/myapp || fail "the make file was remade after an edit of $source"
    done
done
echo "each source edited and built again, for each target"

# DEBUG=1 beside the release builds, with debug sections; the release
# builds untouched.
before=$(ls -l --time-style=+%s sub/build/x86_64-release)
build -f sub/myapp DEBUG=1
debug_program=$(echo "$program" | sed 's/-release/-debug/')
x86_64-w64-mingw32-objdump -h "$debug_program" | grep -q '\.debug' || fail "DEBUG=1 gave no debug sections"
[ "$before" = "$(ls -l --time-style=+%s sub/build/x86_64-release)" ] || fail "DEBUG=1 touched the release build"
[ -f "$(echo "$program" | sed 's/x86_64/i686/')" ] || fail "the 32-bit build is gone"
echo "DEBUG=1 built beside the release builds"

# DEBUG: only DEBUG=1 on the command line makes a debug build, with -g -O0
# and no -O2; DEBUG=0 and a DEBUG of the environment make the release one.
rm -rf sub/build/x86_64-debug
build -f sub/myapp DEBUG=0
DEBUG=1 build -f sub/myapp
[ ! -e sub/build/x86_64-debug ] || fail "DEBUG=0 or a DEBUG of the environment made a debug build"
flags=$(make -n -B -f sub/myapp DEBUG=1 | grep -- ' -c ' | head -n 1)
case $flags in
    *' -g -O0'*) ;;
    *) fail "DEBUG=1 compiles without -g -O0: $flags" ;;
esac
case $flags in *-O2*) fail "DEBUG=1 compiles with -O2: $flags" ;; esac
echo "DEBUG=1 alone makes the debug build, with -g -O0 only"

# Two programs in one folder: each one's clean removes its own files alone.
generate sub/other
build -f sub/other
make -f sub/myapp clean > /dev/null
[ -z "$(ls sub/build/*/myapp* 2>/dev/null)" ] || fail "clean left myapp's files: $(ls sub/build/*/myapp*)"
ls sub/build/x86_64-release/other*.EXE > /dev/null 2>&1 || fail "myapp's clean removed other's program"
make -f sub/other clean > /dev/null
rm -f sub/other sub/other.*
[ ! -e sub/build ] || fail "clean left sub/build"
echo "two programs in one folder clean apart"
for cross in x86_64-w64-mingw32- i686-w64-mingw32-; do
    build -f sub/myapp -j8 CROSS="$cross"
    [ -f "$(echo "$program" | sed "s/x86_64/${cross%%-*}/")" ] || fail "make -j8 CROSS=$cross made no program"
done
echo "make -j8 from clean, for each target"

# From the files' folder, for every kind of base path.
for base in 'sub/myapp' 'work\myapp' 'my-app' 'café'; do
    folder=$(mktemp -d "$scratch/base-XXXXXX")
    (
        cd "$folder"
        generate "$base"
        files=.
        case $base in */* | *\\*) files=${base%[/\\]*} ;; esac
        name=${base##*[/\\]}
        cd "$files"
        for cross in x86_64-w64-mingw32- i686-w64-mingw32-; do
            build -f "$name" CROSS="$cross"
            ls build/"${cross%%-*}"-release/"$name"*.EXE > /dev/null || fail "no $cross program for $base"
        done
    ) || exit 1
    echo "built from the files' folder for the base path $base"
done

# clang, for both targets: every source compiles without a warning.
if command -v clang > /dev/null; then
    for target in x86_64-w64-mingw32 i686-w64-mingw32; do
        for source in sub/myapp.C sub/myapp.HST; do
            [ -f "$source" ] || continue
            clang --target=$target -std=c11 -Wall -Wextra -Wpedantic -Werror -municode -DUNICODE -D_UNICODE \
                -DMYAPP_BUILDING_DLL -fsyntax-only -x c "$source" || fail "clang for $target warns on $source"
        done
        if [ -f sub/myapp.CPP ]; then
            library=$(ls -d /usr/lib/gcc/$target/*-posix/include/c++ 2>/dev/null | head -n 1)
            [ -n "$library" ] || { echo "clang: no C++ library of $target"; continue; }
            clang++ --target=$target -std=c++17 -Wall -Wextra -Wpedantic -Werror -municode -DUNICODE -D_UNICODE \
                -isystem "$library" -isystem "$library/$target" -fsyntax-only -x c++ sub/myapp.CPP ||
                fail "clang++ for $target warns on sub/myapp.CPP"
        fi
        echo "clang for $target: no warning"
    done
fi
echo "PASS: the $(basename "$(dirname "$skeleton")") skeleton (a $kind program, $compiler)"

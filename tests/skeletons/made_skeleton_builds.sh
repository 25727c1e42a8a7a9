#!/bin/bash
# A skeleton made from a program starts every program: the gui skeleton is
# started as myapp, edited as its author would (a function named after the
# program, a comment that names it among other words, a second file
# myapp.INI), made into a skeleton with --make-skeleton, and started again
# as work/other, my-tool and café. No file of those keeps the old name where
# it stands as a name, the words that merely hold it keep it, and the made
# skeleton builds as the shipped ones do (build_skeleton.sh: both targets,
# every kind of base path), where the MinGW-w64 cross tools are installed.
# So does the dll skeleton made from a program mylib, started as other,
# with no mylib left where a build joins it to other letters.
#
#   made_skeleton_builds.sh TARVOLD SOURCE_DIR
set -euo pipefail
tarvold=$1
source=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-made-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$scratch/program" "$scratch/mine"
cd "$scratch/program"
"$tarvold" myapp gui > /dev/null
cat >> myapp.C <<'C'

/* myapp: a happy wrapper of the application */
int myapp_paint(void)
{
    return 0;
}
C
printf '[myapp]\r\nname=myapp\r\n' > myapp.INI
"$tarvold" --make-skeleton myapp "$scratch/mine/TARVOLD.DAT" > "$scratch/console" ||
    fail "--make-skeleton: $(cat "$scratch/console")"
grep -q '^\$MARKERS ' "$scratch/mine/TARVOLD.DAT" || fail "the made template asks for no derived names"
if grep -q "warning:" "$scratch/console"; then
    fail "the proof found what another program would keep: $(cat "$scratch/console")"
fi

for base in work/other my-tool café; do
    rm -rf "$scratch/next" && mkdir "$scratch/next"
    (cd "$scratch/next" && "$tarvold" "$base" "$scratch/mine/TARVOLD.DAT" > /dev/null) ||
        fail "the made skeleton did not run for $base"
    name=${base##*/}
    ident=$(printf '%s' "$name" | LC_ALL=C sed 's/[^A-Za-z0-9_]/_/g')
    folder=$scratch/next/$(dirname "$base")
    [ -f "$folder/$name.INI" ] || fail "$base: no $name.INI"
    grep -q "^\[$name\]" "$folder/$name.INI" || fail "$base: $name.INI does not name $name"
    grep -q "int ${ident}_paint(void)" "$folder/$name.C" || fail "$base: the function is not named ${ident}_paint"
    grep -q "/\* $name: a happy wrapper of the application \*/" "$folder/$name.C" ||
        fail "$base: the comment lost its words"
    if grep -rniwE 'myapp' "$folder"; then
        fail "$base: the files above still name myapp"
    fi
    grep -q "${ident^^}_H_INCLUDED" "$folder/$name.H" || fail "$base: the header's guard is not ${ident^^}_H_INCLUDED"
done
echo "the made skeleton starts work/other, my-tool and café with no myapp left"

# The dll skeleton started as mylib and made back into a skeleton: the name
# joined to the letters of a build (-DMYLIB_BUILDING_DLL, libmylib.dll.a,
# -lmylib) becomes its marker too, so that other keeps no mylib.
mkdir "$scratch/library" "$scratch/dll"
(cd "$scratch/library" && "$tarvold" mylib dll > /dev/null &&
    "$tarvold" --make-skeleton mylib "$scratch/dll/TARVOLD.DAT" > "$scratch/console") ||
    fail "--make-skeleton of the dll: $(cat "$scratch/console")"
if grep -q "warning:" "$scratch/console"; then
    fail "the proof of the dll found what another program would keep: $(cat "$scratch/console")"
fi
rm -rf "$scratch/next" && mkdir "$scratch/next"
(cd "$scratch/next" && "$tarvold" other "$scratch/dll/TARVOLD.DAT" > /dev/null) ||
    fail "the made dll skeleton did not run"
if grep -rni 'mylib' "$scratch/next"; then
    fail "other still names mylib"
fi
echo "the dll made into a skeleton starts other with no mylib left"

if ! command -v x86_64-w64-mingw32-gcc > /dev/null; then
    echo "SKIP: no MinGW-w64 cross tools to build with"
    exit 77
fi
"$(dirname "$0")/build_skeleton.sh" "$tarvold" "$scratch/mine"
"$(dirname "$0")/build_skeleton.sh" "$tarvold" "$scratch/dll"
# A skeleton made from a program whose name holds a blank: its make file's
# rules take the name's escaped form back as its marker, so that every base
# path of the table builds from it too.
mkdir "$scratch/blank" "$scratch/from-blank"
(cd "$scratch/blank" && "$tarvold" 'my app' gui > /dev/null &&
    "$tarvold" --make-skeleton 'my app' "$scratch/from-blank/TARVOLD.DAT" > "$scratch/console") ||
    fail "--make-skeleton of my app: $(cat "$scratch/console")"
"$(dirname "$0")/base_paths.sh" "$tarvold" "$scratch/from-blank"
echo "PASS: a skeleton made from a program, a window program or a dll, builds as the shipped ones"

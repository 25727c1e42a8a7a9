#!/bin/sh
# Generates every skeleton with the tool, builds it with its own make file
# for 64-bit and for 32-bit Windows, and runs both builds under Wine in a
# virtual X display with a prefix of its own, booted there:
#   gui      the window comes up titled with the base name (also for café),
#            F1 opens the About box, Ctrl+Q ends it with status 0; made with
#            --set AUTHOR, COMPANY (quotes, backslashes, &, <, non-ASCII) and
#            VERSION, its version information (read back from each .EXE) and
#            its About box show them as typed
#   cpp      the same, for the C++ skeleton
#   dialog   the dialog comes up; Escape ends it with status 1, Enter with 0;
#            started minimised (start /min), it is minimised
#   dll      the host program ends with status 0, started from another
#            folder that holds a file of the DLL's name; a C++ program linked
#            with the DLL as its notes say runs, status 0
#   made     a skeleton made from an edited gui program, started as my-tool
#            and café: each window comes up titled so, Ctrl+Q ends it
#   console  NAME.EXE alpha bêta prints both arguments back in UTF-8, and
#            NAME.EXE - the UTF-8 lines of a pipe, each with CR LF
# Then, with the system's colours of a high-contrast theme (white on black),
# the gui text shows: the picture of the client area holds more than its
# background. And at 192 DPI the gui window is about twice as wide as at 96,
# its text about twice as high, also when built to take the path of the
# Windows versions that cannot give a font at a DPI.
# Each window is saved as a PNG in OUT_DIR (gui.png, gui-about.png,
# dialog.png, cpp.png, gui-high-contrast.png, gui-192dpi.png).
#
#   skeleton_runs.sh TARVOLD SAMPLES_DIR OUT_DIR
#
# Wants wine with its 32-bit part, xvfb-run, xdotool, import and convert
# (imagemagick), make and the MinGW-w64 cross tools (C and C++, both
# targets); no wineserver of another prefix may be needed.
set -eu
tarvold=$1
samples=$(cd "$2" && pwd)
out_dir=$(mkdir -p "$3" && cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-wine-skeletons-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# Generates skeleton $1 as base name $2 in folder $3 (default $1-$2) and
# builds it for both targets, with the make arguments that follow.
generate() {
    skeleton=$1 name=$2 folder=$1-$2
    if [ $# -ge 3 ]; then folder=$3; shift 3; else shift 2; fi
    mkdir "$folder"
    (cd "$folder" && "$tarvold" "$name" "$samples/$skeleton/TARVOLD.DAT" > console &&
        grep -q 'Complete (' console &&
        make -f "$name" "$@" > build.log 2>&1 &&
        make -f "$name" CROSS=i686-w64-mingw32- "$@" >> build.log 2>&1) ||
        { cat "$folder/console" "$folder/build.log" 2>/dev/null; echo "FAIL: $skeleton as $name did not build"; exit 1; }
}
generate gui myapp
generate gui café
generate gui myapp gui-fallback CFLAGS="-O2 -DFORCE_SYSTEM_DPI_FALLBACK"
generate cpp myapp
generate dialog myapp
generate dll myapp
generate console myapp
# The gui program with the user's values, and its version information as
# each .EXE holds it.
mkdir gui-values && (cd gui-values &&
    "$tarvold" --set 'AUTHOR=C:\Users\ß' --set 'COMPANY=Joe "J" & <Sons>' --set VERSION=2.1.0.7 \
        myapp "$samples/gui/TARVOLD.DAT" > console &&
    make -f myapp > build.log 2>&1 && make -f myapp CROSS=i686-w64-mingw32- >> build.log 2>&1) ||
    { cat gui-values/console gui-values/build.log; echo "FAIL: gui with values did not build"; exit 1; }
# A program made from an own skeleton that holds the gui as it was (the
# earlier version that the program carries), with values and a year of its
# own, edited, then updated with tarvold --update myapp once the skeleton
# is the gui as it is: it merges with no conflict and builds.
mkdir -p gui-updated/data/tarvold/mine
python3 "$here/../../tools/skeleton_history.py" --show gui > gui-updated/data/tarvold/mine/TARVOLD.DAT
(cd gui-updated && export XDG_DATA_HOME="$PWD/data" &&
    SOURCE_DATE_EPOCH=1740000000 "$tarvold" --set VERSION=3.2.1.0 --set AUTHOR=Joe myapp mine > console &&
    sed -i 's|^#include <stdio.h>|#include <stdio.h>\n/* my own line */|' myapp.C &&
    cp "$samples/gui/TARVOLD.DAT" data/tarvold/mine/TARVOLD.DAT &&
    "$tarvold" --update myapp > update.log && ! grep -q CONFLICT update.log &&
    grep -q '^/\* my own line \*/' myapp.C &&
    make -f myapp > build.log 2>&1 && make -f myapp CROSS=i686-w64-mingw32- >> build.log 2>&1) ||
    { cat gui-updated/console gui-updated/update.log gui-updated/build.log 2>/dev/null
      echo "FAIL: the gui program updated from its record did not build"; exit 1; }
year=$(date -u ${SOURCE_DATE_EPOCH:+-d "@$SOURCE_DATE_EPOCH"} +%Y)
for machine in x86_64 i686; do
    resources=$("$machine-w64-mingw32-windres" -i "gui-values/build/$machine-release/myapp.EXE" -O rc)
    for text in ' FILEVERSION 2, 1, 0, 7' ' PRODUCTVERSION 2, 1, 0, 7' \
                'VALUE "CompanyName", "Joe ""J"" & <Sons>"' \
                'VALUE "FileVersion", "2.1.0.7"' 'VALUE "ProductVersion", "2.1.0.7"' \
                "VALUE \"LegalCopyright\", L\"Copyright (C) $year C:\\\\Users\\\\\\337\"" \
                'name=""myapp"" version=""2.1.0.7""'; do
        printf '%s\n' "$resources" | grep -qF -- "$text" ||
            { echo "FAIL: the $machine gui made with values lacks $text"; exit 1; }
    done
    echo "the $machine gui made with values holds them in its version information and manifest"
done
# A skeleton made from an edited gui program (a function named after it, a
# second file myapp.INI), started again as my-tool and café.
mkdir made-from && (cd made-from && "$tarvold" myapp "$samples/gui/TARVOLD.DAT" > /dev/null &&
    printf '\nint myapp_paint(void)\n{\n    return 0;\n}\n' >> myapp.C &&
    printf '[myapp]\r\n' > myapp.INI &&
    "$tarvold" --make-skeleton myapp ../made.DAT > /dev/null) ||
    { echo "FAIL: no skeleton could be made from the gui program"; exit 1; }
for name in my-tool café; do
    mkdir "made-$name"
    (cd "made-$name" && "$tarvold" "$name" ../made.DAT > console && make -f "$name" > build.log 2>&1 &&
        make -f "$name" CROSS=i686-w64-mingw32- >> build.log 2>&1) ||
        { cat "made-$name/build.log"; echo "FAIL: the made skeleton as $name did not build"; exit 1; }
done
x86_64-w64-mingw32-gcc -municode -Wall -Wextra -O2 -o window_probe.exe "$here/window_probe.c"
# A C++ program that uses the DLL through its header, linked as the dll's
# notes say, for both targets: it must start where no MinGW-w64 DLL is.
printf '#include "myapp.H"\nint main() { return AddNumbers(2, 3) == 5 && LibraryVersion() != 0 ? 0 : 1; }\n' \
    > dll-myapp/user.cpp
for cross in x86_64-w64-mingw32- i686-w64-mingw32-; do
    out=dll-myapp/build/${cross%%-*}-release
    "${cross}g++" -Wall -Wextra dll-myapp/user.cpp -L"$out" -lmyapp -static-libgcc -static-libstdc++ \
        -o "$out/user.exe" || { echo "FAIL: the C++ user of the dll did not link for $cross"; exit 1; }
done

cat > session.sh <<'SESSION'
set -eu
out_dir=$1
WINEPREFIX=$PWD/prefix
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i > /dev/null 2>&1
fail() { echo "FAIL: $*"; exit 1; }

# Starts program $1 (a path); waits until a visible window titled $2 is up
# and sets $window to it. The rest of the line goes to wine first
# (start /min).
start() {
    path=$1 name=$2
    shift 2
    (cd "$(dirname "$path")" && exec wine "$@" "$(basename "$path")") &
    program=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$name\$" | head -n 1) ||
        fail "no window titled $name came up"
}
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
}
# Sends key $1 to $window until $2 (a shell test) holds, at most three times
# and ten seconds each: a busy display may lose a key, never the program.
send_until() {
    for attempt in 1 2 3; do
        focus "$window"
        xdotool key --clearmodifiers "$1"
        waited=0
        while [ "$waited" -lt 40 ]; do
            if eval "$2"; then return 0; fi
            sleep 0.25
            waited=$((waited + 1))
        done
        echo "no effect of $1 yet (attempt $attempt)"
    done
    fail "$1 had no effect"
}
ended() { ! kill -0 "$program" 2>/dev/null; }
# Waits for the program and checks its exit status.
expect_status() {
    status=0
    wait "$program" || status=$?
    [ "$status" -eq "$1" ] || fail "$2 ended with status $status, expected $1"
    echo "$2 ended with status $status"
}
width() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'; }
# The width and height of what is drawn in the middle of window $1 (below
# the menu, inside the frame), on the colour of its corner: the greeting.
# Saves the picture as $2.
text_size() {
    import -window "$1" "$2"
    convert "$2" -gravity center -crop 80%x50%+0+10% +repage shot-middle.png
    background=$(convert shot-middle.png -format '%[pixel:p{0,0}]' info:)
    convert shot-middle.png -bordercolor "$background" -border 1 -fuzz 10% -trim -format '%w %h' info: 2>/dev/null
}
# Runs gui build $1 (a path) and sets $window_width, $text_width and
# $text_height; saves the picture as $2; ends it with Ctrl+Q.
measure_gui() {
    start "$1" myapp
    window_width=$(width "$window")
    set -- $(text_size "$window" "$2")
    text_width=$1 text_height=$2
    send_until ctrl+q ended
    expect_status 0 "gui (measured)"
}
# Whether $1 is about twice $2: 1.8 to 2.2 times.
twice() { [ $(($1 * 10)) -ge $(($2 * 18)) ] && [ $(($1 * 10)) -le $(($2 * 22)) ]; }
restart_wine() { wineserver -k; wineserver -w; }

for machine in x86_64 i686; do
    build=build/$machine-release
    echo "== $machine"
    start gui-myapp/$build/myapp.EXE myapp
    [ "$machine" = x86_64 ] && import -window "$window" "$out_dir/gui.png"
    send_until F1 'about=$(xdotool search --onlyvisible --name "^About\$" | head -n 1) && [ -n "$about" ]'
    [ "$machine" = x86_64 ] && import -window "$about" "$out_dir/gui-about.png"
    window=$about
    send_until Escape '! xdotool search --onlyvisible --name "^About\$" > /dev/null'
    window=$(xdotool search --onlyvisible --name '^myapp$' | head -n 1)
    send_until ctrl+q ended
    expect_status 0 "gui (Ctrl+Q)"

    # The About box of the gui made with values shows them.
    start gui-values/$build/myapp.EXE myapp
    send_until F1 'about=$(xdotool search --onlyvisible --name "^About\$" | head -n 1) && [ -n "$about" ]'
    for text in "Version 2.1.0.7" 'C:\Users\ß' 'Joe "J" & <Sons>'; do
        wine window_probe.exe About holds "$text" || fail "the About box of the gui made with values lacks $text"
    done
    echo "the About box of the gui made with values shows them"
    window=$about
    send_until Escape '! xdotool search --onlyvisible --name "^About\$" > /dev/null'
    window=$(xdotool search --onlyvisible --name '^myapp$' | head -n 1)
    send_until ctrl+q ended
    expect_status 0 "gui with values (Ctrl+Q)"

    # The program updated from its record runs, its About box holding the
    # values and the year it was made with.
    start gui-updated/$build/myapp.EXE myapp
    send_until F1 'about=$(xdotool search --onlyvisible --name "^About\$" | head -n 1) && [ -n "$about" ]'
    for text in "Version 3.2.1.0" "Copyright (C) 2025 Joe"; do
        wine window_probe.exe About holds "$text" || fail "the About box of the updated gui lacks $text"
    done
    window=$about
    send_until Escape '! xdotool search --onlyvisible --name "^About\$" > /dev/null'
    window=$(xdotool search --onlyvisible --name '^myapp$' | head -n 1)
    send_until ctrl+q ended
    expect_status 0 "gui updated from its record (Ctrl+Q)"
    echo "the gui updated from its record runs, with the values and the year it was made with"

    start gui-café/$build/café.EXE café
    echo "the window of café.EXE is titled café"
    send_until ctrl+q ended
    expect_status 0 "gui as café"

    for name in my-tool café; do
        start "made-$name/$build/$name.EXE" "$name"
        send_until ctrl+q ended
        expect_status 0 "the skeleton made from a gui program, as $name"
    done

    start cpp-myapp/$build/myapp.EXE myapp
    [ "$machine" = x86_64 ] && import -window "$window" "$out_dir/cpp.png"
    send_until F1 'about=$(xdotool search --onlyvisible --name "^About\$" | head -n 1) && [ -n "$about" ]'
    window=$about
    send_until Escape '! xdotool search --onlyvisible --name "^About\$" > /dev/null'
    window=$(xdotool search --onlyvisible --name '^myapp$' | head -n 1)
    send_until ctrl+q ended
    expect_status 0 "cpp (Ctrl+Q)"

    start dialog-myapp/$build/myapp.EXE myapp
    [ "$machine" = x86_64 ] && import -window "$window" "$out_dir/dialog.png"
    wine window_probe.exe myapp shown || fail "the dialog is not shown normally (status $?)"
    send_until Escape ended
    expect_status 1 "dialog (Escape)"
    start dialog-myapp/$build/myapp.EXE myapp
    send_until Return ended
    expect_status 0 "dialog (Enter)"
    # Minimised as asked; its OK button still ends it with status 0.
    start dialog-myapp/$build/myapp.EXE myapp start /wait /min
    status=0
    wine window_probe.exe myapp shown || status=$?
    [ "$status" -eq 3 ] || fail "started with start /min, the dialog is not minimised (probe status $status)"
    wine window_probe.exe myapp command 1 || fail "the dialog took no command"
    expect_status 0 "dialog started minimised (OK)"

    mkdir -p elsewhere
    echo 'not a DLL' > elsewhere/myapp.DLL
    (cd elsewhere && wine "../dll-myapp/$build/myapp-host.EXE") || fail "the dll host ended with status $?"
    echo "the dll host, started from another folder, ended with status 0"
    (cd "dll-myapp/$build" && wine user.exe) || fail "the C++ user of the dll ended with status $?"
    echo "a C++ program linked as the dll's notes say ran with the DLL, status 0"

    console=console-myapp/$build/myapp.EXE
    wine "$console" alpha bêta > printed || fail "the console program failed"
    printf 'alpha\r\nbêta\r\n' > expected
    cmp expected printed || fail "the console program printed: $(od -c printed)"
    printf 'one\nd\303\251j\303\240 vu\r\nlast' | wine "$console" first - > printed || fail "the console program failed on -"
    printf 'first\r\none\r\ndéjà vu\r\nlast\r\n' > expected
    cmp expected printed || fail "the console program echoed: $(od -c printed)"
    status=0
    wine "$console" > /dev/null 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "the console program without arguments ended with status $status, expected 2"
    echo "the console program printed alpha bêta and a pipe's UTF-8 lines back, and ended with 2 for a usage error"
done

# The high-contrast theme's colours: the greeting shows, white on black.
wine reg add 'HKCU\Control Panel\Colors' /v Window /t REG_SZ /d '0 0 0' /f > /dev/null 2>&1
wine reg add 'HKCU\Control Panel\Colors' /v WindowText /t REG_SZ /d '255 255 255' /f > /dev/null 2>&1
restart_wine
for machine in x86_64 i686; do
    measure_gui gui-myapp/build/$machine-release/myapp.EXE shot-contrast.png
    [ "$machine" = x86_64 ] && cp shot-contrast.png "$out_dir/gui-high-contrast.png"
    echo "high contrast, $machine: the greeting is $text_width x $text_height pixels"
    [ "$text_width" -gt 40 ] && [ "$text_height" -gt 5 ] || fail "under high contrast the gui text cannot be seen"
done
wine reg delete 'HKCU\Control Panel\Colors' /v Window /f > /dev/null 2>&1
wine reg delete 'HKCU\Control Panel\Colors' /v WindowText /f > /dev/null 2>&1
restart_wine

# 96 and 192 DPI: the window and its text twice the size, by either path.
for machine in x86_64 i686; do
    for build in gui-myapp gui-fallback; do
        measure_gui $build/build/$machine-release/myapp.EXE shot-96.png
        echo "$window_width $text_height" > "size-96-$machine-$build"
    done
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f > /dev/null 2>&1
restart_wine
for machine in x86_64 i686; do
    for build in gui-myapp gui-fallback; do
        measure_gui $build/build/$machine-release/myapp.EXE shot-192.png
        [ "$machine-$build" = x86_64-gui-myapp ] && cp shot-192.png "$out_dir/gui-192dpi.png"
        read -r width_96 height_96 < "size-96-$machine-$build"
        echo "$machine $build: window $width_96 pixels wide at 96 DPI, $window_width at 192;" \
             "text $height_96 pixels high, $text_height"
        twice "$window_width" "$width_96" || fail "at 192 DPI the window is $window_width pixels wide, against $width_96"
        twice "$text_height" "$height_96" || fail "at 192 DPI the text is $text_height pixels high, against $height_96"
    done
done
echo "PASS: every skeleton ran, both targets"
SESSION
timeout 900 xvfb-run -a -s "-screen 0 1600x1200x24" sh session.sh "$out_dir"

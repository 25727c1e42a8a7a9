#!/bin/sh
# Generates every skeleton with the tool, builds it for
# 64-bit Windows with its own make file, and runs it under Wine in a virtual
# X display with a prefix of its own, booted there:
#   gui      the window comes up titled with the base name (also for café),
#            F1 opens the About box, Ctrl+Q ends it with status 0, and with
#            the prefix's DPI at 192 the window is about twice as wide
#   dialog   the dialog comes up; Escape ends it with status 1, Enter with 0
#   dll      the host program ends with status 0
#   console  NAME.EXE alpha bêta prints both arguments back in UTF-8
# Each window is saved as a PNG in OUT_DIR.
#
#   skeleton_runs.sh TARVOLD SAMPLES_DIR OUT_DIR
#
# Wants wine, xvfb-run, xdotool, import (imagemagick), make and the
# MinGW-w64 cross tools; no wineserver of another prefix may be needed.
set -eu
tarvold=$1
samples=$(cd "$2" && pwd)
out_dir=$(mkdir -p "$3" && cd "$3" && pwd)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-wine-skeletons-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# Generates skeleton $1 as base name $2 in folder $1-$2 and builds it.
generate() {
    mkdir "$1-$2"
    (cd "$1-$2" && "$tarvold" "$2" "$samples/$1/TARVOLD.DAT" > console &&
        grep -q 'Complete (' console && make -f "$2" > build.log 2>&1) ||
        { cat "$1-$2/console" "$1-$2/build.log" 2>/dev/null; echo "FAIL: $1 as $2 did not build"; exit 1; }
}
generate gui myapp
generate gui café
generate dialog myapp
generate dll myapp
generate console myapp

cat > session.sh <<'SESSION'
set -eu
out_dir=$1
WINEPREFIX=$PWD/prefix
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i > /dev/null 2>&1
fail() { echo "FAIL: $*"; exit 1; }

# Starts program $2 in folder $1; waits until a visible window titled $3
# is up and sets $window to it.
start() {
    cd "$1"
    wine "$2" &
    program=$!
    cd ..
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$3\$" | head -n 1) ||
        fail "no window titled $3 came up"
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

start gui-myapp myapp.EXE myapp
width_96=$(width "$window")
import -window "$window" "$out_dir/gui.png"
send_until F1 'about=$(xdotool search --onlyvisible --name "^About\$" | head -n 1) && [ -n "$about" ]'
import -window "$about" "$out_dir/gui-about.png"
window=$about
send_until Escape '! xdotool search --onlyvisible --name "^About\$" > /dev/null'
window=$(xdotool search --onlyvisible --name '^myapp$' | head -n 1)
send_until ctrl+q ended
expect_status 0 "gui (Ctrl+Q)"

start gui-café café.EXE café
echo "the window of café.EXE is titled café"
send_until ctrl+q ended
expect_status 0 "gui as café"

start dialog-myapp myapp.EXE myapp
import -window "$window" "$out_dir/dialog.png"
send_until Escape ended
expect_status 1 "dialog (Escape)"
start dialog-myapp myapp.EXE myapp
send_until Return ended
expect_status 0 "dialog (Enter)"

(cd dll-myapp && wine myapp-host.EXE) || fail "the dll host ended with status $?"
echo "the dll host ended with status 0"

(cd console-myapp && wine myapp.EXE alpha bêta > printed) || fail "the console program failed"
printf 'alpha\r\nbêta\r\n' > console-myapp/expected
cmp console-myapp/expected console-myapp/printed || fail "the console program printed: $(od -c console-myapp/printed)"
status=0
(cd console-myapp && wine myapp.EXE > /dev/null 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "the console program without arguments ended with status $status, expected 2"
echo "the console program printed alpha bêta back in UTF-8, and ended with 2 for a usage error"

# The same window at 192 DPI: about twice as wide.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f > /dev/null 2>&1
wineserver -k
wineserver -w
start gui-myapp myapp.EXE myapp
width_192=$(width "$window")
import -window "$window" "$out_dir/gui-192dpi.png"
send_until ctrl+q ended
expect_status 0 "gui at 192 DPI"
echo "gui width: $width_96 pixels at 96 DPI, $width_192 at 192 DPI"
[ $((width_192 * 10)) -ge $((width_96 * 18)) ] && [ $((width_192 * 10)) -le $((width_96 * 22)) ] ||
    fail "at 192 DPI the window is $width_192 pixels wide, against $width_96 at 96"
echo "PASS: every skeleton ran"
SESSION
timeout 600 xvfb-run -a -s "-screen 0 1600x1200x24" sh session.sh "$out_dir"

#!/bin/sh
# Generates the sample skeleton with the Windows build of the tool, builds
# the program with its own make file, and starts it under Wine in a virtual
# X display: its main window, titled with the program's name, must come up,
# and File, Exit must end it with status 0. A screenshot of the display is
# kept as SCREENSHOT.
#
#   sample_runs.sh TARVOLD_EXE SAMPLE SCREENSHOT
#
# Wants wine, xvfb-run, xdotool, import (imagemagick) and the MinGW-w64
# cross tools, and WINEPREFIX set to a prefix made with wineboot, whose
# server is not running: the window step makes a prefix of its own, inside
# the virtual display, so that its desktop is set up on that display.
set -eu
tarvold_exe=$1
sample=$2
screenshot=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-wine-sample-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
cp "$sample" TARVOLD.DAT
wine "$tarvold_exe" myapp > console
grep -q 'Complete (' console || { cat console; echo "FAIL: the skeleton was not generated"; exit 1; }
make -f myapp > build.log 2>&1 || { cat build.log; echo "FAIL: the skeleton did not build"; exit 1; }

cat > session.sh <<'SESSION'
set -eu
screenshot=$1
# A fresh prefix, booted on this display: a server that set its desktop up
# before the display existed cannot show a window.
WINEPREFIX=$PWD/window-prefix
export WINEPREFIX
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i > /dev/null 2>&1
wine myapp.EXE &
program=$!
window=
tries=0
while [ -z "$window" ] && [ "$tries" -lt 120 ]; do
    sleep 0.25
    window=$(xdotool search --onlyvisible --name '^myapp$' 2>/dev/null | head -n 1 || true)
    tries=$((tries + 1))
done
if [ -z "$window" ]; then
    import -window root "$screenshot" || true
    kill "$program" 2>/dev/null || true
    echo "FAIL: no window titled myapp came up"
    exit 1
fi
sleep 1
import -window root "$screenshot"
echo "main window $window is up; screenshot: $screenshot"
# File, Exit: Alt+F opens the File menu, X is the accelerator of Exit. A
# busy machine can lose the keys before the menu is up: they are sent
# again, up to three times, while the program is still running.
for attempt in 1 2 3; do
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
    xdotool key --clearmodifiers alt+f
    sleep 0.5
    xdotool key x
    waited=0
    while kill -0 "$program" 2>/dev/null && [ "$waited" -lt 40 ]; do
        sleep 0.25
        waited=$((waited + 1))
    done
    kill -0 "$program" 2>/dev/null || break
    echo "the program is still running after File, Exit (attempt $attempt)"
    xdotool key Escape Escape 2>/dev/null || true
done
if kill -0 "$program" 2>/dev/null; then
    kill "$program" 2>/dev/null || true
    echo "FAIL: File, Exit did not end the program"
    exit 1
fi
status=0
wait "$program" || status=$?
echo "the program ended with status $status"
[ "$status" -eq 0 ]
SESSION
timeout 120 xvfb-run -a -s "-screen 0 800x600x24" sh session.sh "$screenshot"

#!/bin/sh
# tools/skeleton_icon.py as its user meets it: a short --help, and --check
# on a template without an icon says so instead of blaming a wrong one.
#
#   icon_tool.sh PYTHON TOOL SAMPLES
set -eu
python=$1
tool=$2
samples=$3
lines=$("$python" "$tool" --help | wc -l)
[ "$lines" -le 10 ] || { echo "FAIL: --help prints $lines lines"; exit 1; }
status=0
said=$("$python" "$tool" --check "$samples/console/TARVOLD.DAT") || status=$?
[ "$status" -eq 1 ] && case $said in *"has no icon"*) true ;; *) false ;; esac ||
    { echo "FAIL: --check of an icon-less template: status $status, $said"; exit 1; }
echo "PASS: the icon tool's help and its check of a template without an icon"

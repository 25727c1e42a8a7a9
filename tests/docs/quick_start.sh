#!/bin/sh
# The README's Quick start holds exactly two commands, the ones a newcomer
# copies on a fresh clone: one builds the tool and runs it on a shipped
# skeleton, one builds and runs every test. Other examples go elsewhere.
#
#   quick_start.sh README
set -eu
readme=$1
commands=$(awk '/^## /{ on = ($0 == "## Quick start") } on && /^```/{ inside = !inside; next } on && inside' "$readme")
count=$(printf '%s\n' "$commands" | grep -c .)
[ "$count" -eq 2 ] || { echo "FAIL: the Quick start holds $count command lines:"; printf '%s\n' "$commands"; exit 1; }
printf '%s\n' "$commands" | head -n 1 | grep -q 'cmake --build --preset release.*tarvold myapp' ||
    { echo "FAIL: the Quick start's first command does not build and run the tool"; exit 1; }
printf '%s\n' "$commands" | tail -n 1 | grep -qx 'cmake --workflow --preset test' ||
    { echo "FAIL: the Quick start's second command is not the test command"; exit 1; }
echo "PASS: the Quick start holds its two commands"

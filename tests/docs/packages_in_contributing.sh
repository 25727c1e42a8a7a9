#!/bin/sh
# CONTRIBUTING names every package that .ci/run installs, in its table of
# what each suite needs, so that a suite can be run by hand.
#
#   packages_in_contributing.sh CI_RUN CONTRIBUTING
set -eu
packages=$(sed -n '/^packages=(/,/)/p' "$1" | tr -d '()\\' | sed 's/packages=//' | tr ' ' '\n' | grep .)
[ -n "$packages" ] || { echo "FAIL: no packages in $1"; exit 1; }
table=$(sed -n '/^## What each suite needs/,/^## /p' "$2")
fail=0
for package in $packages; do
    case $table in
    *"$package"*) ;;
    *) echo "FAIL: CONTRIBUTING does not say which suite needs $package"; fail=1 ;;
    esac
done
[ "$fail" -eq 0 ] && echo "PASS: CONTRIBUTING names every package of .ci/run"
exit "$fail"

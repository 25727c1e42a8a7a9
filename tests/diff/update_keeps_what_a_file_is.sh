#!/bin/sh
# --update puts a new file in each old one's place, and the file stays what
# it was: a symbolic link stays a link, and the file it leads to gets the
# new text; a file with other names (a hard link) is refused, as a new file
# would leave them behind; its extended attributes and its access list are
# kept, and as root its owner; an immutable file and an append-only folder
# (root) are refused, and, as a user who is not root, a read-only file and a
# file in a folder that takes no new file. Each refusal leaves the file as it was, ends the update with
# status 1, and the dry run of the update says the same. Checks that the
# machine cannot make (attributes on its file system, root) are skipped,
# each said so.
#
#   update_keeps_what_a_file_is.sh TARVOLD
set -eu
tarvold=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvold-keeps-XXXXXX")
trap 'chattr -i "$work"/run/app.F 2>/dev/null || :; chattr -a "$work"/appending 2>/dev/null || :; rm -rf "$work"' EXIT
fail=0
say_fail() { echo "FAIL: $*"; fail=1; }
cd "$work"
mkdir run
# One file a letter, each left as the old template made it: each gets the
# new template's text, or is refused.
for letter in A B C D E F; do
    printf '$BEGIN .%s\r\nold %s %%%%APP\r\n$END\r\n' "$letter" "$letter" >> OLD.DAT
    printf '$BEGIN .%s\r\nnew %s %%%%APP\r\n$END\r\n' "$letter" "$letter" >> NEW.DAT
done
(cd run && "$tarvold" app ../OLD.DAT > /dev/null)
cd run

# A: a symbolic link to a file elsewhere.
mkdir ../elsewhere
mv app.A ../elsewhere/target.A
ln -s ../elsewhere/target.A app.A
# B: a file with another name.
ln app.B other.B
# C: an extended attribute; D: an access list entry; E: another owner.
attributes=yes
setfattr -n user.note -v kept app.C 2> /dev/null || attributes=no
acl=yes
setfacl -m u:nobody:r app.D 2> /dev/null || acl=no
root=no
[ "$(id -u)" -eq 0 ] && root=yes
[ "$root" = no ] || chown nobody app.E
immutable=no
[ "$root" = no ] || ! chattr +i app.F 2> /dev/null || immutable=yes

status=0
"$tarvold" --update --dry-run ../OLD.DAT app ../NEW.DAT > ../dry || status=$?
dry_status=$status
status=0
"$tarvold" --update ../OLD.DAT app ../NEW.DAT > ../console || status=$?
# The dry run's lines are the update's, but for its "would be".
sed 's/would be //' ../dry | sed '/^$/d; /^[=T ]/d' > ../dry.lines
sed '/^$/d; /^[=T ]/d' ../console > ../update.lines
cmp -s ../dry.lines ../update.lines ||
    { say_fail "the dry run and the update disagree:"; diff ../dry.lines ../update.lines || :; }
[ "$status" -eq 1 ] && [ "$dry_status" -eq 1 ] || say_fail "status $status (dry run $dry_status), not 1"
cr=$(printf '\r')

[ -L app.A ] && [ "$(cat ../elsewhere/target.A)" = "new A app$cr" ] ||
    say_fail "the link app.A: $(ls -l app.A), its target holds $(cat ../elsewhere/target.A)"
grep -q "^app.A: updated" ../console || say_fail "app.A was not updated"
grep -q "^Error: app.B has other names (hard links)" ../console ||
    say_fail "app.B, a file with another name, was not refused"
[ "$(cat app.B)" = "old B app$cr" ] && [ "$(stat -c %h app.B)" -eq 2 ] ||
    say_fail "app.B changed, or lost its other name"
if [ "$attributes" = yes ]; then
    [ "$(getfattr --only-values -n user.note app.C 2> /dev/null)" = kept ] &&
        [ "$(cat app.C)" = "new C app$cr" ] || say_fail "app.C lost its extended attribute"
else
    echo "SKIP: no user attributes on this file system"
fi
if [ "$acl" = yes ]; then
    getfacl -p app.D 2> /dev/null | grep -q '^user:nobody:r--' && [ "$(cat app.D)" = "new D app$cr" ] ||
        say_fail "app.D lost its access list entry"
else
    echo "SKIP: no access lists on this file system"
fi
if [ "$root" = yes ]; then
    [ "$(stat -c %U app.E)" = nobody ] && [ "$(cat app.E)" = "new E app$cr" ] ||
        say_fail "app.E, nobody's, is now $(stat -c %U app.E)'s"
else
    echo "SKIP: not root: no file of another owner"
fi
if [ "$immutable" = yes ]; then
    grep -q "^Error: app.F may not be written" ../console && [ "$(cat app.F)" = "old F app$cr" ] ||
        say_fail "app.F, immutable, was not refused"
    chattr -i app.F
else
    echo "SKIP: no immutable files here"
fi
for left in app.*.tarvold-new ../elsewhere/*.tarvold-new; do
    [ ! -e "$left" ] || say_fail "$left stayed behind"
done

# An append-only folder (root) takes new entries but lets none be renamed
# over an old one: the update is refused before a new file is made, where a
# failed rename once left one there for good.
if [ "$root" = yes ]; then
    cd "$work"
    mkdir appending
    (cd appending && "$tarvold" app ../OLD.DAT > /dev/null)
    if chattr +a appending 2> /dev/null; then
        for mode in --dry-run ""; do
            status=0
            # shellcheck disable=SC2086
            (cd appending && "$tarvold" --update $mode ../OLD.DAT app ../NEW.DAT) > appending.console || status=$?
            [ "$status" -eq 1 ] && grep -q '^Error: no new file can take the place of app.A in its folder' appending.console ||
                { say_fail "the append-only folder ($mode): status $status"; cat appending.console; }
        done
        [ "$(ls appending | tr '\n' ' ')" = "app.A app.B app.C app.D app.E app.F " ] ||
            say_fail "the append-only folder holds $(ls appending)"
        chattr -a appending
    else
        echo "SKIP: no append-only folders here"
    fi
fi

# As a user who is not root: a read-only file, and a folder that lets no
# new file be made in it, whose files may be written all the same.
if [ "$root" = yes ] && command -v setpriv > /dev/null; then
    cd "$work"
    mkdir user user/closed
    chmod 755 "$work"
    (cd user && "$tarvold" app ../OLD.DAT > /dev/null && cd closed && "$tarvold" app ../../OLD.DAT > /dev/null)
    # A file of the base path's name, which the set-up's probe opens where
    # it could make none.
    : > user/closed/app
    chown -R nobody user
    chmod 444 user/app.A
    chmod 666 user/closed/app user/closed/app.*
    chmod 555 user/closed
    as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
    for folder in user user/closed; do
        for mode in --dry-run ""; do
            status=0
            # shellcheck disable=SC2086
            (cd "$folder" && as_nobody "$tarvold" --update $mode "$work/OLD.DAT" app "$work/NEW.DAT") \
                > "$work/as_nobody" || status=$?
            case $folder in
            user) refusal="^Error: app.A may not be written" ;;
            *) refusal="^Error: no new file can take the place of app.A in its folder" ;;
            esac
            [ "$status" -eq 1 ] && grep -q "$refusal" "$work/as_nobody" ||
                { say_fail "$folder as nobody ($mode): status $status"; cat "$work/as_nobody"; }
            [ "$(cat "$folder/app.A")" = "old A app$cr" ] || say_fail "$folder/app.A changed"
        done
    done
    chmod 755 user/closed
else
    echo "SKIP: not root: no other user to run as"
fi
[ "$fail" -eq 0 ] && echo "PASS: each file stays what it was, or is refused, and the dry run says so"
exit "$fail"

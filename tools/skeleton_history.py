#!/usr/bin/env python3
"""Writes the earlier versions of the shipped skeletons that the program
carries, so that a program's record that names one by its digest updates
from it on a machine that never ran it.

Each skeleton samples/NAME/ gets history/HEX for each earlier version of its
TARVOLD.DAT, HEX being the SHA-256 of that text with each CR LF read as LF.
A history file holds the earlier text as the lines to keep (= N), drop
(- N) and add (+ N, then the N lines) of the skeleton as it is now, so
that the package carries each version in the bytes of its changes; a line
"# from REV" names the commit it was taken from. As a skeleton changes,
the history is made again from those commits, and the one it changed
from is added:

    tools/skeleton_history.py REV...      add the skeletons of these commits
    tools/skeleton_history.py             make every history file again
    tools/skeleton_history.py --check     status 1 when one gives no text of
                                          its digest, or is not made again
                                          byte for byte (no git needed)
    tools/skeleton_history.py --show NAME [HEX]
                                          prints an earlier version of the
                                          skeleton NAME (the only one, or
                                          HEX's): an old template to give
                                          --update --old
"""
import difflib
import hashlib
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = os.path.join(ROOT, "samples")


def lines_of(data):
    """The lines of `data`, each with its LF, a CR before it dropped."""
    text = data.replace(b"\r\n", b"\n")
    return text.splitlines(keepends=True)


def digest(data):
    return hashlib.sha256(data.replace(b"\r\n", b"\n")).hexdigest()


def delta(current, old, revision):
    """The history file that gives `old` from `current`."""
    out = [b"# from " + revision.encode() + b"\n"]
    now, then = lines_of(current), lines_of(old)
    for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, now, then, autojunk=False).get_opcodes():
        if tag == "equal":
            out.append(b"= %d\n" % (i2 - i1))
            continue
        if i2 > i1:
            out.append(b"- %d\n" % (i2 - i1))
        if j2 > j1:
            out.append(b"+ %d\n" % (j2 - j1))
            out.extend(then[j1:j2])
    return b"".join(out)


def apply(current, history):
    """The earlier text that `history` gives from `current`, or None."""
    now = lines_of(current)
    lines = lines_of(history)
    old, at, line = [], 0, 0
    while line < len(lines):
        command = lines[line].rstrip(b"\n")
        line += 1
        if not command or command.startswith(b"#"):
            continue
        kind, count = command[:1], int(command[2:])
        if kind == b"+":
            old.extend(lines[line:line + count])
            line += count
        elif kind in (b"=", b"-"):
            if kind == b"=":
                old.extend(now[at:at + count])
            at += count
        else:
            return None
    return b"".join(old) if at == len(now) else None


def revision_of(history):
    first = history.split(b"\n", 1)[0]
    return first[len(b"# from "):].decode() if first.startswith(b"# from ") else None


def skeletons():
    return sorted(name for name in os.listdir(SAMPLES)
                  if os.path.isfile(os.path.join(SAMPLES, name, "TARVOLD.DAT")))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def history_files(name):
    folder = os.path.join(SAMPLES, name, "history")
    if not os.path.isdir(folder):
        return {}
    return {entry: read(os.path.join(folder, entry)) for entry in sorted(os.listdir(folder))}


def at_revision(revision, name):
    result = subprocess.run(["git", "-C", ROOT, "show", revision + ":samples/" + name + "/TARVOLD.DAT"],
                            capture_output=True)
    return result.stdout if result.returncode == 0 else None


def make(revisions):
    for name in skeletons():
        current = read(os.path.join(SAMPLES, name, "TARVOLD.DAT"))
        wanted = {revision_of(data) for data in history_files(name).values()} | set(revisions)
        wanted.discard(None)
        made = {}
        for revision in sorted(wanted):
            old = at_revision(revision, name)
            if old is None or digest(old) == digest(current):
                continue
            made.setdefault(digest(old), delta(current, old, revision))
        folder = os.path.join(SAMPLES, name, "history")
        for entry in history_files(name):
            os.remove(os.path.join(folder, entry))
        if made:
            os.makedirs(folder, exist_ok=True)
        for hex_digest, data in made.items():
            with open(os.path.join(folder, hex_digest), "wb") as f:
                f.write(data)
        print("%s: %d earlier version%s" % (name, len(made), "" if len(made) == 1 else "s"))


def check():
    status = 0
    for name in skeletons():
        current = read(os.path.join(SAMPLES, name, "TARVOLD.DAT"))
        for entry, data in history_files(name).items():
            old = apply(current, data)
            if old is None or digest(old) != entry:
                print("samples/%s/history/%s: gives no text of its digest from the skeleton as it "
                      "is; run tools/skeleton_history.py" % (name, entry))
                status = 1
            elif delta(current, old, revision_of(data) or "") != data:
                print("samples/%s/history/%s: not as tools/skeleton_history.py makes it" % (name, entry))
                status = 1
    return status


def show(name, wanted=None):
    current = read(os.path.join(SAMPLES, name, "TARVOLD.DAT"))
    found = {entry: data for entry, data in history_files(name).items()
             if wanted is None or entry == wanted}
    if len(found) != 1:
        print("samples/%s/history holds %d such version%s" % (name, len(found), "" if len(found) == 1 else "s"),
              file=sys.stderr)
        return 1
    sys.stdout.buffer.write(apply(current, next(iter(found.values()))))
    return 0


def main(arguments):
    if arguments == ["--check"]:
        return check()
    if arguments[:1] == ["--show"] and len(arguments) in (2, 3):
        return show(*arguments[1:])
    make(arguments)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

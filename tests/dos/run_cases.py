#!/usr/bin/env python3
"""Runs the end-to-end cases on the DOS program in DOSBox.

    tests/dos/run_cases.py --program build/dos/TARVOLD.COM --bytes E2E_BYTES
                           [--cases tests/e2e/cases] [--keep FOLDER]

Every case of the end-to-end suite (see tests/e2e/e2e_runner.cpp for the
layout of a case folder) that DOS can run is run: each run of a case gets a
folder of its own on drive C, its in/ copied there and its setup script, if
any, run on this side first. One batch file runs them all in one DOSBox
session: the program's console is redirected to a file, its exit status
read through ERRORLEVEL. Then each run's console bytes, exit status and
whole folder are compared, byte for byte, with the case's expected ones;
file names are compared without regard to case, as DOS matches them (it
stores every name in capitals).

A case is skipped, with its reason, when DOS cannot make or name what it
needs: names that are no 8.3 names, arguments that a DOS command line
cannot carry, options that the DOS build leaves out, setups of links, FIFOs
or file modes, closed or failing standard streams, cases only for Windows,
and the few whose result on DOS differs for a reason of DOS's own (listed
in DOS_DIFFERS below). Prints one line a case and a summary; exits with 1
when any case fails or DOSBox does not end in time.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))



def left_out_options():
    """The spellings of the options that the DOS build leaves out: the rows
    of the program's table of options whose on_dos is false."""
    with open(os.path.join(ROOT, "src", "driver", "options.hpp"), encoding="utf-8") as header:
        table = header.read()
    # The operands may stand in off_dos(...), which empties a left-out row's
    # texts in the DOS build.
    rows = re.findall(r"\{OptionKind::\w+,\s*\{([^}]*)\},\s*(?:off_dos\()?\"[^\"]*\"\)?,\s*"
                      r"Goes::\w+,\s*Action::\w+,\s*(true|false),\s*(true|false),", table)
    if not rows:
        sys.exit("no rows found in the table of options")
    return {spelling for spellings, _, on_dos in rows if on_dos == "false"
            for spelling in re.findall(r'"([^"]+)"', spellings)}


# Options of the Linux and Windows builds that the DOS build leaves out.
LEFT_OUT_OPTIONS = left_out_options()

# Cases whose result on DOS is not the one they expect, each for a reason
# of DOS's own.
DOS_DIFFERS = {}

# Characters that a DOS name may hold besides letters and digits.
NAME_CHARACTERS = set("_-$~!#%&'()@^{}")

# Characters that a DOS batch line cannot pass to a program (a percent sign
# passes written twice).
BATCH_SPECIAL = set('<>|"')

# What a setup script may do for DOS to see it: make files.
SETUP_REFUSED = re.compile(r"\b(ln|mkfifo|chmod|mknod|touch\s+-d)\b")

# The memory check, with DOSBox's LOADFIX taking all but some of the 632 KB
# of conventional memory a session has: 42 KB left is too little for the
# program, which says so before anything else; 132 KB is enough, and its
# banner shows.
MEMORY_RUNS = [
    ("MEMLOW", 590, b"Error: Not enough memory for TARVOLD!\r\n"),
    ("MEMOK", 500, b"TARVOLD - Creates New Windows program"),
]

# The whole session takes about ten seconds.
TIMEOUT_SECONDS = 300


def read_case(folder):
    """The KEY: VALUE lines after the first empty line of the case file."""
    with open(os.path.join(folder, "case"), encoding="utf-8") as case:
        text = case.read()
    keys = {}
    _, _, tail = text.partition("\n\n")
    for line in tail.splitlines():
        key, _, value = line.partition(":")
        if value:
            keys[key.strip()] = value.strip()
    return keys


def read_runs(folder):
    """The arguments of each run, as bytes."""
    path = os.path.join(folder, "args")
    if not os.path.exists(path):
        return [[]]
    with open(path, "rb") as args:
        lines = args.read().split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    runs = [[]]
    for line in lines:
        if line == b"----":
            runs.append([])
        else:
            runs[-1].append(line)
    return runs


def is_dos_name(part):
    """Whether `part` is a name DOS keeps as it is: 8.3, of the letters,
    digits and signs DOS takes, and no name that begins with a dot."""
    if part in (".", ".."):
        return True
    stem, dot, extension = part.partition(".")
    if not stem or len(stem) > 8 or len(extension) > 3 or "." in extension:
        return False
    return all(c.isascii() and (c.isalnum() or c in NAME_CHARACTERS) for c in stem + extension)


def tree_names(folder):
    """Every path under `folder`, relative, with '/' between the parts."""
    names = []
    for base, dirs, files in os.walk(folder):
        for name in dirs + files:
            names.append(os.path.relpath(os.path.join(base, name), folder))
    return names


def path_parts(argument):
    """The name parts of a path argument, drive and separators left out."""
    text = argument
    if len(text) >= 2 and text[1] == ":":
        text = text[2:]
    return [part for part in re.split(r"[\\/]", text) if part]


def dos_relative(relative):
    """A path of in/ or out/ as DOS names it in the run's folder: C: is the
    drive of that folder, and a name of the current folder of drive C (which
    Linux keeps as a name "C:NEW") is a name of the run's folder there."""
    return relative[2:] if relative[:2].upper() == "C:" else relative


def uses_other_drive(runs):
    """Whether an argument names a drive other than C, which DOS has not:
    the result is then Windows's, whose drives are DOS's."""
    for arguments in runs:
        for argument in arguments:
            if len(argument) >= 2 and argument[1:2] == b":" and argument[:1].upper() != b"C":
                return True
    return False


def skip_reason(name, folder, keys, runs):
    if name in DOS_DIFFERS:
        return DOS_DIFFERS[name]
    for arguments in runs:
        for argument in arguments:
            if argument.decode("latin-1") in LEFT_OUT_OPTIONS:
                return "an option that the DOS build leaves out: " + argument.decode("latin-1")
    if "only on windows" in keys:
        return "a case for Windows only"
    if "close" in keys or "console" in keys:
        return "standard streams closed or failing: a DOS batch file cannot set them up"
    if "slow" in keys:
        return "slow: " + keys["slow"]
    setup = os.path.join(folder, "setup")
    if os.path.exists(setup):
        with open(setup, encoding="utf-8") as script:
            if SETUP_REFUSED.search(script.read()):
                return "its setup makes links, FIFOs or file modes, which DOS has not"
    # A longer line is cut by DOS, which the cases of the command tail show
    # on purpose (their name says so).
    for arguments in runs:
        tail = b" ".join(arguments)
        if len(tail) > 126 and not name.startswith("dos_command_line"):
            return "arguments longer than a DOS command line"
        for argument in arguments:
            try:
                text = argument.decode("ascii")
            except UnicodeDecodeError:
                return "an argument of bytes above 127"
            if text == "" or any(c in " \t" or c in BATCH_SPECIAL for c in text):
                return "an argument that a DOS command line cannot carry: " + repr(text)
            if text.startswith(("\\", "/")):
                return "a path outside the case's folder: " + text
    for sub in ("in", os.path.basename(expected_out(folder, runs))):
        top = os.path.join(folder, sub)
        if not os.path.isdir(top):
            continue
        seen = set()
        for relative in tree_names(top):
            if os.path.basename(relative) == ".gitkeep":
                continue
            # A program's record, which the DOS build neither reads nor
            # makes: it stays in the folder as it was (expected_tree).
            if ".tarvold" in relative.split(os.sep):
                continue
            dos_name = dos_relative(relative)
            if not all(is_dos_name(part) for part in dos_name.split(os.sep)):
                return "a name that is no 8.3 name: " + relative
            if dos_name.upper() in seen:
                return "names that differ only by case: " + relative
            seen.add(dos_name.upper())
    return None


def read_tree(top, tree, keep=lambda name: True):
    """Adds to `tree` each folder and file under `top`: {UPPER-CASE PATH AS
    DOS NAMES IT: bytes, or None for a folder}."""
    for base, dirs, files in os.walk(top):
        for name in dirs:
            tree[dos_relative(os.path.relpath(os.path.join(base, name), top)).upper()] = None
        for name in files:
            if keep(name):
                path = os.path.join(base, name)
                with open(path, "rb") as data:
                    tree[dos_relative(os.path.relpath(path, top)).upper()] = data.read()
    return tree


def expected_tree(before, out):
    """What the run's folder held before the run, with out/ over it. The
    DOS build keeps no program's record: what out/ holds in a .tarvold
    folder (a name DOS could not give it either) is not made there."""
    tree = dict(before)
    if os.path.isdir(out):
        read_tree(out, tree, lambda name: name != ".gitkeep")
    return {name: data for name, data in tree.items()
            if ".TARVOLD" not in name.replace("\\", "/").split("/") or name in before}


def actual_tree(folder):
    return read_tree(folder, {})


def copy_in(source, target):
    """Copies in/ into the run's folder, .gitkeep left out."""
    os.makedirs(target, exist_ok=True)
    if not os.path.isdir(source):
        return
    for base, dirs, files in os.walk(source):
        for name in dirs:
            relative = dos_relative(os.path.relpath(os.path.join(base, name), source))
            os.makedirs(os.path.join(target, relative), exist_ok=True)
        for name in files:
            if name != ".gitkeep":
                relative = dos_relative(os.path.relpath(os.path.join(base, name), source))
                shutil.copy2(os.path.join(base, name), os.path.join(target, relative))


def expected_out(folder, runs):
    """The case's out/ folder for DOS: its out.dos/, where DOS makes other
    files (it shortens a long name to 8.3), or Windows's where an argument
    names a drive other than C, or its own."""
    out = os.path.join(folder, "out")
    if os.path.isdir(out + ".dos"):
        return out + ".dos"
    if uses_other_drive(runs) and os.path.isdir(out + ".windows"):
        return out + ".windows"
    return out


def expectations(folder, keys, runs, scratch, number, environment):
    """The expected console file, out/ folder and status of a case: its
    own; its stdout.dos and out.dos/, where the DOS build prints or makes
    otherwise; Windows's where an argument names a drive other than C (DOS
    has drives as Windows has them); or what its expect script makes."""
    windows = uses_other_drive(runs)
    stdout = os.path.join(folder, "stdout")
    out = expected_out(folder, runs)
    if os.path.exists(stdout + ".dos"):
        stdout += ".dos"
    elif windows and os.path.exists(stdout + ".windows"):
        stdout += ".windows"
    status = int(keys["windows status"] if windows and "windows status" in keys else keys["status"])
    status = int(keys.get("dos status", status))
    script = os.path.join(folder, "expect")
    if os.path.exists(script):
        made = os.path.join(scratch, f"expect{number}")
        os.makedirs(made)
        subprocess.run(["sh", "-e", script], cwd=made, env=environment, check=True)
        if os.path.exists(os.path.join(made, "stdout")):
            stdout = os.path.join(made, "stdout")
        if os.path.isdir(os.path.join(made, "out")):
            out = os.path.join(made, "out")
    return stdout, out, status


def batch_lines(run_folder, arguments, whole_in_cmdline=False):
    """The batch lines of one run: the program run in its folder, its
    console into R\\<folder>.OUT, its status into R\\<folder>.ST. With
    `whole_in_cmdline` CMDLINE holds the whole command line meanwhile, as
    the DOS shells that take lines longer than 126 characters set it."""
    tail = " ".join(a.decode("ascii") for a in arguments).replace("%", "%%")
    label = run_folder
    cmdline = [f"SET CMDLINE=\\TARVOLD.COM {tail}"] if whole_in_cmdline else []
    unset = ["SET CMDLINE="] if whole_in_cmdline else []
    return cmdline + [
        f"CD \\{run_folder}",
        f"\\TARVOLD.COM {tail} > \\R\\{run_folder}.OUT".replace("  >", " >"),
        f"IF ERRORLEVEL 2 GOTO {label}B",
        f"IF ERRORLEVEL 1 GOTO {label}A",
        f"ECHO 0 > \\R\\{run_folder}.ST",
        f"GOTO {label}E",
        f":{label}A",
        f"ECHO 1 > \\R\\{run_folder}.ST",
        f"GOTO {label}E",
        f":{label}B",
        f"ECHO 2 > \\R\\{run_folder}.ST",
        f":{label}E",
    ] + unset


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--bytes", help="the e2e_bytes program, for setup scripts")
    parser.add_argument("--cases", default=os.path.join(ROOT, "tests", "e2e", "cases"))
    parser.add_argument("--keep", help="a folder to keep drive C in, for a look afterwards")
    args = parser.parse_args()

    with open(os.path.join(args.cases, "..", "banner"), "rb") as banner_file:
        banner = banner_file.read()

    scratch = tempfile.mkdtemp(prefix="tarvold-dos-")
    drive = os.path.join(scratch, "c")
    os.makedirs(os.path.join(drive, "R"))
    shutil.copy2(args.program, os.path.join(drive, "TARVOLD.COM"))

    planned = []  # (case name, [(run folder, its tree before)], status, console, out/)
    skipped = []
    lines = ["@ECHO OFF", "SET SOURCE_DATE_EPOCH=1700000000"]
    number = 0
    for name in sorted(os.listdir(args.cases)):
        folder = os.path.join(args.cases, name)
        if not os.path.isdir(folder):
            continue
        keys = read_case(folder)
        runs = read_runs(folder)
        reason = skip_reason(name, folder, keys, runs)
        if reason:
            skipped.append((name, reason))
            continue
        number += 1
        environment = dict(os.environ)
        if args.bytes:
            environment["E2E_BYTES"] = os.path.abspath(args.bytes)
        stdout_path, out, status = expectations(folder, keys, runs, scratch, number, environment)
        with open(stdout_path, "rb") as stdout:
            console = stdout.read()
        if keys.get("banner") != "none":
            console = banner + console
        run_folders = []
        for index, arguments in enumerate(runs):
            run_folder = f"C{number:03d}{chr(ord('A') + index)}"
            target = os.path.join(drive, run_folder)
            copy_in(os.path.join(folder, "in"), target)
            setup = os.path.join(folder, "setup")
            if os.path.exists(setup):
                subprocess.run(["sh", "-e", setup], cwd=target, env=environment, check=True)
            lines += batch_lines(run_folder, arguments, keys.get("dos cmdline") == "set")
            run_folders.append((run_folder, actual_tree(target)))
        planned.append((name, run_folders, status, console, out))
    lines.append("CD \\")
    lines += [f"LOADFIX -{kb} \\TARVOLD.COM > \\R\\{name}.OUT" for name, kb, _ in MEMORY_RUNS]
    with open(os.path.join(drive, "RUNALL.BAT"), "w", newline="\r\n") as batch:
        batch.write("\n".join(lines) + "\n")

    # A session without display or sound: mount, run the batch file, leave.
    config = os.path.join(scratch, "dosbox.conf")
    with open(config, "w") as conf:
        conf.write(
            "[sdl]\noutput=surface\n[dosbox]\nmemsize=16\n[cpu]\ncore=normal\ncycles=max\n"
            f"[autoexec]\nmount c \"{drive}\"\nc:\ncall RUNALL.BAT\nexit\n"
        )
    environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=scratch)
    try:
        session = subprocess.run(
            ["dosbox", "-conf", config, "-noconsole"],
            env=environment,
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            timeout=TIMEOUT_SECONDS,
        )
        ended = session.returncode == 0
    except subprocess.TimeoutExpired:
        ended = False

    failures = 0
    for name, run_folders, status, console, out in planned:
        problems = []
        for run_folder, before in run_folders:
            expected = expected_tree(before, out)
            status_path = os.path.join(drive, "R", run_folder + ".ST")
            if not os.path.exists(status_path):
                problems.append(f"{run_folder}: no status: the program did not end")
                continue
            with open(status_path, "rb") as got:
                got_status = int(got.read().strip() or b"-1")
            if got_status != status:
                problems.append(f"{run_folder}: status {got_status}, expected {status}")
            with open(os.path.join(drive, "R", run_folder + ".OUT"), "rb") as got:
                got_console = got.read()
            if got_console != console:
                problems.append(f"{run_folder}: console differs:\n  got      {got_console!r}\n  expected {console!r}")
            actual = actual_tree(os.path.join(drive, run_folder))
            for path in sorted(set(expected) | set(actual)):
                if path not in actual:
                    problems.append(f"{run_folder}: {path} missing")
                elif path not in expected:
                    problems.append(f"{run_folder}: {path} not expected")
                elif expected[path] != actual[path]:
                    problems.append(f"{run_folder}: {path} differs")
        if problems:
            failures += 1
            print(f"FAIL {name}")
            for problem in problems:
                print("     " + problem)
        else:
            print(f"ok   {name}")
    for name, kb, wanted in MEMORY_RUNS:
        path = os.path.join(drive, "R", name + ".OUT")
        got = open(path, "rb").read() if os.path.exists(path) else b""
        if wanted in got:
            print(f"ok   {name}")
        else:
            failures += 1
            print(f"FAIL {name}: with {kb} KB taken by LOADFIX: {got!r}, expected {wanted!r} in it")
    for name, reason in skipped:
        print(f"skip {name}: {reason}")
    print(f"\n{len(planned)} cases run in DOSBox, {failures} failed; {len(skipped)} skipped")
    if not ended:
        print("DOSBox did not end as it should")
    if args.keep:
        shutil.rmtree(args.keep, ignore_errors=True)
        shutil.copytree(drive, args.keep)
    shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failures or not ended else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Times --diff and --update: on the gui skeleton with an edited copy of its
program (the target: each under 10 ms), and on two files of 10 MB with 100
scattered edits on each side, against git merge-file on the same three
files (the target: at most twice its time, and memory that grows with the
files' size, not with their product). Each command runs on one processor,
interleaved with the others, RUNS times; the medians and peak resident
memory are printed.

    bench/merge_bench.py [--build DIR] [--runs N] [--size BYTES] [--cpu CPU]
    bench/merge_bench.py [--build DIR] [--runs N] [--cpu CPU] --costly

With --costly, times the inputs that make a diff costly (identical lines
against others, a tiny alphabet, no line in common, one huge line), each
as --diff against diff -u and as --update against git merge-file, in the
same run, with the peak memory of each, and of diff -u and git merge-file,
against the three texts' size.

DIR is a build folder with tarvold (default build/bench). The files are
made in a temporary folder (on /dev/shm where there is one) and removed.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PIN = None


def pinned():
    if PIN is not None:
        os.sched_setaffinity(0, {PIN})


def timed(argv, cwd):
    """Wall seconds of one run of argv in cwd; its status must be 0 or 1."""
    start = time.perf_counter()
    done = subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          preexec_fn=pinned)
    wall = time.perf_counter() - start
    # git merge-file gives the number of its conflicts, up to 127.
    if not 0 <= done.returncode <= (127 if argv[0] == "git" else 1):
        sys.exit(f"{argv[0]} failed with status {done.returncode}: {done.stderr.decode()}")
    return wall


def peak_kb(argv, cwd):
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, cwd=cwd,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=pinned)
    return int(done.stderr.decode().strip().splitlines()[-1])


def medians(commands, runs, setup):
    """Runs each (name, argv, cwd) `runs` times, interleaved, `setup` before each."""
    times = {name: [] for name, _, _ in commands}
    for _ in range(runs):
        for name, argv, cwd in commands:
            setup()
            times[name].append(timed(argv, cwd))
    return {name: statistics.median(values) for name, values in times.items()}


def lines_of(size, seed):
    rng = random.Random(seed)
    lines = []
    total = 0
    while total < size:
        line = f"    call_{rng.randrange(10**6)}(value, {rng.randrange(1000)});  /* line {len(lines)} */"
        lines.append(line)
        total += len(line) + 2
    return lines


def edited(lines, edits, seed, tag):
    rng = random.Random(seed)
    out = list(lines)
    step = len(out) // (edits + 1)
    for k in range(edits):
        at = step * (k + 1) + rng.randrange(step // 2)
        out[at] = f"    /* {tag} edit {k} */"
    return out


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode()


def pathological(tarvold, runs):
    """The inputs that make a diff costly, each timed as --diff against
    diff -u and as --update against git merge-file -p in the same run, with
    the peak memory of each against the three texts' size."""
    def identical(count):
        base = ["the same line"] * count
        mine = ["mine"] + base[1:]
        return base, mine, ["another line"] * count

    def tiny(size):
        rng = random.Random(size)
        base = [rng.choice(("}", "")) for _ in range(size // 2)]
        mine = edited(base, 100, 2, "mine")
        return base, mine, [rng.choice(("}", "")) for _ in range(size // 2)]

    def nothing_common(size):
        base = lines_of(size, 4)
        mine = edited(base, 100, 5, "mine")
        return base, mine, [line.replace("call_", "other_") for line in base]

    def huge_line(size):
        rng = random.Random(6)
        base = ["".join(rng.choice("abcdef ") for _ in range(size))]
        return base, ["mine " + base[0]], ["theirs " + base[0][::-1]]

    rows = [("300 000 identical lines against as many others", identical(300_000)),
            ("1 000 000 identical lines against as many others", identical(1_000_000)),
            ("3 000 000 identical lines against as many others", identical(3_000_000)),
            ("1 MB of } and blank lines", tiny(1_000_000)),
            ("3 MB of } and blank lines", tiny(3_000_000)),
            ("10 MB with no line in common", nothing_common(10_000_000)),
            ("one line of 10 MB", huge_line(10_000_000))]
    print(f"costly inputs, median of {runs} (ratios to diff -u and git merge-file -p):")
    for label, (base, mine, theirs) in rows:
        with tempfile.TemporaryDirectory(prefix="tarvold-costly-") as work:
            texts = {"base": crlf(base), "mine": crlf(mine), "theirs": crlf(theirs)}
            for name, data in texts.items():
                with open(os.path.join(work, name), "wb") as out:
                    out.write(data)
            with open(os.path.join(work, "OLD.DAT"), "wb") as out:
                out.write(b"$BEGIN .TXT\r\n" + texts["base"] + b"$END\r\n")
            with open(os.path.join(work, "NEW.DAT"), "wb") as out:
                out.write(b"$BEGIN .TXT\r\n" + texts["theirs"] + b"$END\r\n")

            def restore():
                shutil.copyfile(os.path.join(work, "mine"), os.path.join(work, "app.TXT"))

            diff = [tarvold, "--diff", "app", "NEW.DAT"]
            diff_u = ["diff", "-u", "mine", "theirs"]
            update = [tarvold, "--update", "OLD.DAT", "app", "NEW.DAT"]
            git = ["git", "merge-file", "-p", "mine", "base", "theirs"]
            times = medians([("--diff", diff, work), ("diff -u", diff_u, work),
                             ("--update", update, work), ("git", git, work)], runs, restore)
            memory = {}
            for name, argv in (("--diff", diff), ("diff -u", diff_u), ("--update", update),
                               ("git", git)):
                restore()
                memory[name] = peak_kb(argv, work)
            size_kb = sum(len(data) for data in texts.values()) // 1024
            print(f"  {label}:")
            print(f"    --diff   {times['--diff']:8.2f} s   diff -u        {times['diff -u']:8.2f} s"
                  f"   ratio {times['--diff'] / times['diff -u']:5.2f}"
                  f"   peak RSS {memory['--diff'] / size_kb:4.2f}x the texts"
                  f" (diff -u {memory['diff -u'] / size_kb:4.2f}x)")
            print(f"    --update {times['--update']:8.2f} s   git merge-file {times['git']:8.2f} s"
                  f"   ratio {times['--update'] / times['git']:5.2f}"
                  f"   peak RSS {memory['--update'] / size_kb:4.2f}x the texts"
                  f" (git {memory['git'] / size_kb:4.2f}x)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--size", type=int, default=10_000_000)
    parser.add_argument("--cpu", type=int, default=1 if (os.cpu_count() or 1) > 1 else 0)
    parser.add_argument("--costly", action="store_true")
    args = parser.parse_args()
    global PIN
    PIN = args.cpu
    if os.path.isdir("/dev/shm"):
        tempfile.tempdir = "/dev/shm"
    tarvold = os.path.abspath(os.path.join(args.build, "tarvold"))
    if args.costly:
        pathological(tarvold, args.runs)
        return
    gui = os.path.join(ROOT, "samples", "gui", "TARVOLD.DAT")
    with tempfile.TemporaryDirectory(prefix="tarvold-merge-") as scratch:
        # The gui skeleton, its program edited in two files.
        program = os.path.join(scratch, "program")
        os.mkdir(program)
        subprocess.run([tarvold, "myapp", gui], cwd=program, stdout=subprocess.DEVNULL, check=True)
        with open(os.path.join(program, "myapp.C"), "ab") as out:
            out.write(b"/* mine */\r\n")
        with open(os.path.join(program, "myapp.RC"), "r+b") as out:
            data = out.read().replace(b"About", b"About mine", 1)
            out.seek(0)
            out.write(data)
        saved = os.path.join(scratch, "saved")
        shutil.copytree(program, saved)

        def restore():
            shutil.rmtree(program)
            shutil.copytree(saved, program)

        gui_times = medians([
            ("--diff", [tarvold, "--diff", "myapp", gui], program),
            ("--update --diff", [tarvold, "--update", "--diff", gui, "myapp", gui], program),
            ("--update", [tarvold, "--update", gui, "myapp", gui], program),
        ], args.runs, restore)
        print(f"the gui skeleton ({os.path.getsize(gui)} bytes), its program edited in two files, "
              f"median of {args.runs}:")
        for name, median in gui_times.items():
            print(f"  tarvold {name:<16} {median * 1000:8.2f} ms   (target: under 10 ms)")

        # Two files of SIZE bytes, 100 scattered edits on each side.
        big = os.path.join(scratch, "big")
        os.mkdir(big)
        base = lines_of(args.size, 1)
        mine = edited(base, 100, 2, "mine")
        theirs = edited(base, 100, 3, "theirs")
        with open(os.path.join(big, "OLD.DAT"), "wb") as out:
            out.write(b"$BEGIN .TXT\r\n" + crlf(base) + b"$END\r\n")
        with open(os.path.join(big, "NEW.DAT"), "wb") as out:
            out.write(b"$BEGIN .TXT\r\n" + crlf(theirs) + b"$END\r\n")
        for name, lines in (("base", base), ("mine", mine), ("theirs", theirs)):
            with open(os.path.join(big, name), "wb") as out:
                out.write(crlf(lines))

        def restore_big():
            shutil.copyfile(os.path.join(big, "mine"), os.path.join(big, "app.TXT"))

        update = [tarvold, "--update", "OLD.DAT", "app", "NEW.DAT"]
        git = ["git", "merge-file", "-p", "mine", "base", "theirs"]
        big_times = medians([("tarvold --update", update, big), ("git merge-file", git, big)],
                            args.runs, restore_big)
        restore_big()
        update_kb = peak_kb(update, big)
        restore_big()
        git_kb = peak_kb(git, big)
        print(f"two files of {args.size} bytes, 100 scattered edits on each side, median of {args.runs}:")
        print(f"  tarvold --update     {big_times['tarvold --update'] * 1000:9.1f} ms   peak RSS {update_kb} KB"
              "   (reads both templates, merges, writes the file)")
        print(f"  git merge-file -p    {big_times['git merge-file'] * 1000:9.1f} ms   peak RSS {git_kb} KB")
        print(f"  ratio: {big_times['tarvold --update'] / big_times['git merge-file']:.2f} (target: at most 2)")


if __name__ == "__main__":
    main()

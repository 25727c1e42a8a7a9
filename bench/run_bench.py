#!/usr/bin/env python3
"""Times the built tarvold against cat (the input copied to one file),
unix2dos (the same copy with LF -> CR LF), write_six (the input copied
into six files, with no processing: the floor of the job) and plain_job (the
job done plainly in C, whose files are checked to be the tool's; both write
each existing file over and cut it at its close, as the tool does) on
generated templates, side by side and interleaved: a warm-up of each, then
RUNS rounds of A B A B. Prints the median wall time of each command, the
median of the ratios pair by pair, and the peak resident memory of each
run. Every command runs on one processor (CPU, default 1, or 0 on a machine
of one), and the templates and files are in SCRATCH (default /dev/shm where
there is one), so that neither the scheduler nor a disk takes part.

    bench/run_bench.py [--build DIR] [--runs N] [--sizes 12000,100000000,...]
    bench/run_bench.py [--build DIR] [--runs N] --long-lines SIZE
    bench/run_bench.py [--runs N] --builds DIR,DIR,... [--sizes SIZE,...]
    bench/run_bench.py [--build DIR] [--runs N] --shapes SIZE
    (any with [--cpu CPU] [--scratch SCRATCH])

With --long-lines, times the tool alone on three templates of SIZE bytes in
one segment: lines of 80 characters, lines of 60 000 characters and one
line of SIZE characters, and prints the time of each long kind against the
80-character lines (the target: at most 1.5).

With --shapes, times the tool against write_six and plain_job on six
shapes of template of SIZE bytes (the project's, 31-byte lines with a $ of
no directive in 1.2 % of them, 80-byte and 2 000-byte lines, a marker in
every line, LF line ends) and prints a table of the ratios (the target: at
most 1.2 against write_six on each, never above plain_job).

With --builds, times the tarvold of each build folder given (the bench
preset's, with the fast path; bench-plain's, without it), interleaved, on generated templates of the
sizes given (default 100 MB) and on the gui skeleton, each build in a
folder of its own, and prints each one's median against the first's: where
the fast path pays, and where it does not.

DIR is a build folder of the bench preset (default build/bench), holding
tarvold, bench/make_template and bench/write_six. Templates are made in a temporary folder
and removed afterwards; nothing is kept.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


PIN = None  # the processor every command runs on, or None


def pinned():
    if PIN is not None:
        os.sched_setaffinity(0, {PIN})


def run(argv, cwd, stdout_path=None):
    """Runs argv in cwd; gives (wall seconds, peak resident KB). The peak is
    read by /usr/bin/time in a second run: a child of this interpreter would
    count the interpreter's own memory, which it starts as a copy of."""
    def once(command):
        # A command that writes to standard output has its file opened
        # (emptied) and closed within the time, as a command that names its
        # own output files pays for that within its run.
        start = time.perf_counter()
        out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
        done = subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.PIPE, preexec_fn=pinned)
        if stdout_path:
            out.close()
        wall = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit(f"{command[0]} failed with status {done.returncode}")
        return wall, done.stderr
    wall, _ = once(argv)
    _, report = once(["/usr/bin/time", "-f", "%M"] + argv)
    return wall, int(report.split()[-1])


def same_files(tool_work, plain_work):
    """Stops unless plain_job made the tool's files, byte for byte."""
    made = sorted(name for name in os.listdir(tool_work) if name.startswith("myapp"))
    for name in made:
        with open(os.path.join(tool_work, name), "rb") as a, open(os.path.join(plain_work, name), "rb") as b:
            if a.read() != b.read():
                sys.exit(f"plain_job made another {name} than the tool")
    if sorted(os.listdir(plain_work)) != made:
        sys.exit("plain_job made other files than the tool")


def size_name(size):
    for unit, scale in (("GB", 10**9), ("MB", 10**6), ("KB", 10**3)):
        if size >= scale:
            return f"{size / scale:g} {unit}"
    return f"{size} B"


def compare(label, a, b, runs):
    """a and b are (name, callable) pairs; interleaves them."""
    a[1](), b[1]()  # warm-up: caches, page cache, files in place
    times = {a[0]: [], b[0]: []}
    memory = {a[0]: [], b[0]: []}
    ratios = []
    for _ in range(runs):
        ta, ma = a[1]()
        tb, mb = b[1]()
        times[a[0]].append(ta)
        times[b[0]].append(tb)
        memory[a[0]].append(ma)
        memory[b[0]].append(mb)
        ratios.append(ta / tb)
    print(f"  {label}:")
    for name in (a[0], b[0]):
        print(f"    {name:10} median {statistics.median(times[name]) * 1000:9.2f} ms"
              f"   peak RSS {max(memory[name]):6d} KB")
    ratio = statistics.median(ratios)
    print(f"    ratio {a[0]} / {b[0]}: {ratio:.2f} (median of {runs} pairs)")
    return ratio, statistics.median(times[a[0]]), max(memory[a[0]])


def long_lines(tarvold, make_template, size, runs):
    """Times the tool on lines of 80 characters, of 60 000 and one line of
    SIZE, interleaved; gives each against the 80-character lines."""
    lengths = [80, 60000, size]
    with tempfile.TemporaryDirectory(prefix="tarvold-bench-") as scratch:
        commands = []
        for length in lengths:
            template = os.path.join(scratch, f"L{length}.DAT")
            with open(template, "wb") as out:
                subprocess.run([make_template, str(size), str(length)], stdout=out, check=True)
            work = os.path.join(scratch, f"work{length}")
            os.mkdir(work)
            commands.append(lambda t=template, w=work: run([tarvold, "myapp", t], w))
        times = {length: [] for length in lengths}
        memory = {length: [] for length in lengths}
        for command in commands:
            command()
        for _ in range(runs):
            for length, command in zip(lengths, commands):
                wall, peak = command()
                times[length].append(wall)
                memory[length].append(peak)
    base = statistics.median(times[80])
    print(f"{size_name(size)} in one segment, by line length (median of {runs}):")
    for length in lengths:
        median = statistics.median(times[length])
        print(f"  lines of {length:>9} characters: {median * 1000:8.2f} ms"
              f"   {median / base:5.2f}x the 80-character lines   peak RSS {max(memory[length])} KB")


def compare_builds(builds, make_template, sizes, runs):
    """Times the tarvold of each of `builds` on each template, a round of
    every build at a time."""
    skeleton = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "gui", "TARVOLD.DAT")
    with tempfile.TemporaryDirectory(prefix="tarvold-builds-") as scratch:
        templates = []
        for size in sizes:
            template = os.path.join(scratch, f"T{size}.DAT")
            with open(template, "wb") as out:
                subprocess.run([make_template, str(size)], stdout=out, check=True)
            templates.append((f"{size_name(size)} template", template))
        templates.append(("the gui skeleton", os.path.abspath(skeleton)))
        for title, template in templates:
            programs = [os.path.abspath(os.path.join(build, "tarvold")) for build in builds]
            # A folder for each build: a build's files and record are its
            # own, and each run makes its program again.
            works = []
            for index, program in enumerate(programs):
                works.append(os.path.join(scratch, f"work{index}"))
                os.mkdir(works[-1])
                run([program, "myapp", template], works[-1])  # warm-up
            times = {program: [] for program in programs}
            for _ in range(runs):
                for program, work in zip(programs, works):
                    times[program].append(run([program, "myapp", template], work)[0])
            print(f"{title} ({os.path.getsize(template)} bytes), median of {runs}:")
            first = statistics.median(times[programs[0]])
            for build, program in zip(builds, programs):
                median = statistics.median(times[program])
                print(f"  {build:<22} {median * 1000:9.3f} ms   {median / first:5.2f}x the first")
            for work in works:
                shutil.rmtree(work)


# The shapes of template that the run must take at the floor: each is made
# by make_template SIZE with these arguments.
SHAPES = [
    ("the project's template (20-90 characters, a marker in 1 line of 10)", []),
    ("31-byte lines, a marker in 1 of 10, a $ of no directive in 1.2 %", ["short"]),
    ("80-byte lines in one segment", ["80"]),
    # Cut into pieces of 255 characters by the run, each written as a line,
    # which plain_job does not know: its files differ there.
    ("2 000-byte lines in one segment", ["2000"]),
    ("a marker in every line", ["dense"]),
    ("LF line ends", ["lf"]),
]


def shape_table(tarvold, make_template, write_six, plain_job, size, runs):
    """Times the tool against write_six, the floor, and plain_job on each
    shape of SIZE bytes; prints one row a shape."""
    rows = []
    with tempfile.TemporaryDirectory(prefix="tarvold-bench-") as scratch:
        for label, arguments in SHAPES:
            template = os.path.join(scratch, "T.DAT")
            with open(template, "wb") as out:
                subprocess.run([make_template, str(size)] + arguments, stdout=out, check=True)
            work = os.path.join(scratch, "work")
            plain_work = os.path.join(scratch, "plain")
            os.mkdir(work)
            os.mkdir(plain_work)
            print(f"{label}, {size_name(os.path.getsize(template))}:")
            tool = ("tarvold", lambda: run([tarvold, "myapp", template], work))
            floor = ("write_six", lambda: run([write_six, template], work))
            plain = ("plain_job", lambda: run([plain_job, "myapp", template], plain_work))
            plain[1]()
            tool[1]()
            if arguments != ["2000"]:
                same_files(work, plain_work)
            to_floor = compare("against write_six, the floor", tool, floor, runs)[0]
            to_plain = compare("against plain_job", tool, plain, runs)[0]
            rows.append((label, to_floor, to_plain))
            shutil.rmtree(work)
            shutil.rmtree(plain_work)
            os.remove(template)
    print()
    print("| shape | against write_six | against plain_job |")
    print("|---|---|---|")
    for label, to_floor, to_plain in rows:
        print(f"| {label} | {to_floor:.2f} | {to_plain:.2f} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--sizes", default="12000,100000000,1000000000")
    parser.add_argument("--long-lines", type=int, metavar="SIZE")
    parser.add_argument("--builds", metavar="DIR,DIR,...")
    parser.add_argument("--shapes", type=int, metavar="SIZE")
    parser.add_argument("--cpu", type=int, default=1 if (os.cpu_count() or 1) > 1 else 0)
    parser.add_argument("--scratch", default="/dev/shm" if os.path.isdir("/dev/shm") else None)
    args = parser.parse_args()
    global PIN
    PIN = args.cpu
    if args.scratch:
        tempfile.tempdir = args.scratch
    tarvold = os.path.abspath(os.path.join(args.build, "tarvold"))
    make_template = os.path.abspath(os.path.join(args.build, "bench", "make_template"))
    write_six = os.path.abspath(os.path.join(args.build, "bench", "write_six"))
    plain_job = os.path.abspath(os.path.join(args.build, "bench", "plain_job"))
    unix2dos = shutil.which("unix2dos")
    sizes = [int(s) for s in args.sizes.split(",")]

    if args.long_lines:
        long_lines(tarvold, make_template, args.long_lines, args.runs)
        return
    if args.shapes:
        shape_table(tarvold, make_template, write_six, plain_job, args.shapes, args.runs)
        return
    if args.builds:
        builds = args.builds.split(",")
        given = [int(s) for s in args.sizes.split(",")] if "--sizes" in sys.argv else [100000000]
        compare_builds(builds, make_template, given, args.runs)
        return

    results = {}
    with tempfile.TemporaryDirectory(prefix="tarvold-bench-") as scratch:
        for size in sizes:
            template = os.path.join(scratch, f"T{size}.DAT")
            with open(template, "wb") as out:
                subprocess.run([make_template, str(size)], stdout=out, check=True)
            work = os.path.join(scratch, f"work{size}")
            os.mkdir(work)
            copy = os.path.join(work, "copy")
            print(f"{size_name(size)} template ({os.path.getsize(template)} bytes):")
            tool = ("tarvold", lambda: run([tarvold, "myapp", template], work))
            cat = ("cat", lambda: run(["cat", template], work, copy))
            results[size] = compare("against cat", tool, cat, args.runs)
            floor = ("write_six", lambda: run([write_six, template], work))
            compare("against write_six, the floor", tool, floor, args.runs)
            if os.path.exists(plain_job):
                plain_work = os.path.join(scratch, f"plain{size}")
                os.mkdir(plain_work)
                plain = ("plain_job", lambda: run([plain_job, "myapp", template], plain_work))
                plain[1]()
                same_files(work, plain_work)
                compare("against plain_job, the job done plainly in C", tool, plain, args.runs)
                shutil.rmtree(plain_work)
            if unix2dos:
                converted = os.path.join(work, "converted")
                u2d = ("unix2dos", lambda: run([unix2dos, "-q", "-n", template, converted], work))
                compare("against unix2dos", tool, u2d, args.runs)
            os.remove(template)
            shutil.rmtree(work)
    if 100000000 in results and 1000000000 in results:
        growth = results[1000000000][1] / results[100000000][1]
        print(f"1 GB time / 100 MB time: {growth:.2f}")


if __name__ == "__main__":
    main()

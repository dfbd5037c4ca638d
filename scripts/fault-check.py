#!/usr/bin/env python3
"""Breaks the code on purpose, one fault at a time, and says which test
caught each fault.

  scripts/fault-check.py [--list FILE] [--only TEXT] [--tests REGEX] [--skip REGEX]
                         [--full-for REGEX] [--build DIR] [--jobs N] [--workers N]
                         [--quick]

Each fault of the list (scripts/faults.txt) replaces one piece of a source
file with a plausible mistake. For each: the file is changed, the build
directory (build-faults/ by default, configured on first use) is brought up
to date, which rebuilds only what the change touches, and the tests run.
A fault is caught when a test fails (or the build refuses it); it is missed
when every test passes. Tests that fail on the unbroken tree (a peer program
missing here, say) tell nothing about a fault: they are found once, before
the first fault, left out and named.

Without --workers the faults go into this tree itself, one after another.
The file is put back after each fault, also when the run is interrupted: the
original stands in a backup file until it is back, and a later run puts back
whatever an earlier one that was killed left. At the end the build directory
is brought up to date with the tree again.

--workers N checks N faults at a time and leaves this tree alone (but for
putting back what a killed run without workers left): each worker has a
scratch copy of the tree as it stands (tracked and untracked files; what
git ignores, the build directories among it, left out, but for the
node_modules directories the tests need, which the copy links to) in
build-faults/worker-K/src and its own build directory beside it in
build-faults/worker-K/build. Both are kept between runs; each run brings the
copies up to date with the tree, touching only the files that differ, so
only what changed is rebuilt. The workers take the faults from one queue and
each fault's verdict is printed as it comes. Ctrl-C or SIGTERM stops every
worker; a copy may then stay broken until the next run refreshes it.

--jobs is the parallelism of the build and of ctest (of each worker, with
--workers). --quick stops the tests at the first failure (ctest's
--stop-on-failure): a caught fault then names only the tests that failed
before the stop. --only keeps the faults whose file or description holds
TEXT; --tests runs only the tests whose names match REGEX (faster, for one
module's faults); --skip leaves out the tests whose names match REGEX (the
web page's build, say, which takes a minute and tells nothing about a fault
in the designer), but for the faults whose file matches --full-for's REGEX
(those of the web page, say): these run with every test, so that one run
can take the whole list.
"""
import argparse
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
import traceback

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BACKUP = os.path.join(ROOT, ".fault-check-backup")


class Fault:
    def __init__(self, module, path, what, line):
        self.module, self.path, self.what, self.line = module, path, what, line
        self.old, self.new = [], []


def read_list(path):
    """The list: '## MODULE' headings, then for each fault a line
    '[FILE] what goes wrong', the lines it takes away ('-') and the lines it
    puts in their place ('+'). '#' lines and blank lines stand between."""
    faults, module = [], ""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.startswith("## "):
                module = line[3:].strip()
            elif line.startswith("["):
                end = line.index("]")
                faults.append(Fault(module, line[1:end], line[end + 1:].strip(), number))
            elif line.startswith("-") and faults:
                faults[-1].old.append(line[1:])
            elif line.startswith("+") and faults:
                faults[-1].new.append(line[1:])
            elif line.strip() and not line.startswith("#"):
                sys.exit(f"{path}:{number}: not a fault line: {line}")
    for fault in faults:
        if not fault.old:
            sys.exit(f"{path}:{fault.line}: the fault takes nothing away")
    return faults


class Stopped(Exception):
    """The run was interrupted; the command at hand was ended."""


class Failure(Exception):
    """The run cannot go on (the tree does not build, say); the text says why."""


class Commands:
    """Runs the commands of all workers, each in a process group of its own,
    so that an interruption can end every one of them together with what
    it started (the compilers, the test programs)."""

    def __init__(self, jobs):
        # Reentrant: the signal handler may stop the commands while the main
        # thread is stopping them already.
        self.lock = threading.RLock()
        self.running = set()
        self.stopped = self.interrupted = False
        self.stopped_at = None
        # The page's build script takes its parallelism from JOBS.
        self.env = dict(os.environ, JOBS=str(jobs))

    def run(self, command, cwd):
        """The command's exit code and its output (standard error within)."""
        with self.lock:
            if self.stopped:
                raise Stopped()
            process = subprocess.Popen(command, cwd=cwd, env=self.env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                       encoding="utf-8", errors="replace", process_group=0)
            self.running.add(process)
        try:
            output = process.communicate()[0]
        finally:
            with self.lock:
                self.running.discard(process)
        if self.stopped:
            raise Stopped()
        return process.returncode, output

    def interrupt(self, _signum, _frame):
        """The handler of Ctrl-C, SIGTERM and SIGHUP. It raises nothing: the
        threads see the commands stopped and end, each putting its file
        back, and the main thread, waiting for them, then ends the run."""
        self.interrupted = True
        self.stop()

    def stop(self, how=signal.SIGTERM):
        with self.lock:
            self.stopped = True
            self.stopped_at = self.stopped_at or time.monotonic()
            for process in self.running:
                try:
                    os.killpg(process.pid, how)
                except ProcessLookupError:
                    pass


def together(commands, tasks):
    """Runs each task in a thread of its own and gives their results. After
    an interruption, once every task has ended (and put back what it broke),
    raises KeyboardInterrupt; a Failure in one task stops the others."""
    results, failures = [None] * len(tasks), []

    def one(index, task):
        try:
            results[index] = task()
        except Stopped:
            pass
        except Failure as failure:
            failures.append(failure)
            commands.stop()
        except Exception:
            failures.append(Failure(traceback.format_exc()))
            commands.stop()

    threads = [threading.Thread(target=one, args=(i, task)) for i, task in enumerate(tasks)]
    for thread in threads:
        thread.start()
    for thread in threads:
        while thread.is_alive():
            thread.join(0.2)
            # A command that shrugs off SIGTERM is killed ten seconds after it.
            if commands.stopped_at and time.monotonic() > commands.stopped_at + 10:
                commands.stop(signal.SIGKILL)
    if commands.interrupted:
        raise KeyboardInterrupt()
    if failures:
        raise failures[0]
    return results


def source_files():
    """The tree's files as they stand, as git sees them: tracked and
    untracked ones, less what it ignores (the build directories) and less
    tracked files deleted in the working tree."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            cwd=ROOT, stdout=subprocess.PIPE, check=True).stdout
    names = {os.fsdecode(name) for name in listed.split(b"\0") if name}
    return sorted(name for name in names if os.path.lexists(os.path.join(ROOT, name)))


def package_directories():
    """The node_modules directories of the tree: git ignores them, but the
    tests need them (the page's test its browser driver). A copy links to
    them rather than copying them."""
    listed = subprocess.run(["git", "ls-files", "-z", "--others", "--ignored", "--exclude-standard",
                             "--directory"], cwd=ROOT, stdout=subprocess.PIPE, check=True).stdout
    names = (os.fsdecode(name).rstrip("/") for name in listed.split(b"\0") if name)
    return sorted(name for name in names if os.path.basename(name) == "node_modules")


def restore_backup():
    """Puts back a file an interrupted run left broken in the tree."""
    if not os.path.exists(BACKUP):
        return
    with open(BACKUP, "rb") as f:
        name, _, original = f.read().partition(b"\0")
    with open(os.path.join(ROOT, name.decode()), "wb") as f:
        f.write(original)
    os.remove(BACKUP)
    print(f"put back {name.decode()} as an earlier, interrupted run had left it")


def same_bytes(a, b):
    if os.path.islink(b) or not os.path.isfile(b) or os.path.getsize(a) != os.path.getsize(b):
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def refresh(copy, names, linked):
    """Makes COPY hold the tree's files NAMES as they stand, and links to
    its directories LINKED. A file whose bytes are already the same keeps
    its time, so the build redoes only what changed; one written anew gets
    the present time, later than anything built from its older content."""
    for name in linked:
        target, link = os.path.join(copy, name), os.path.join(ROOT, name)
        if not (os.path.islink(target) and os.readlink(target) == link):
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if os.path.lexists(target):
                os.remove(target)
            os.symlink(link, target)
    for name in names:
        source, target = os.path.join(ROOT, name), os.path.join(copy, name)
        if os.path.islink(source):
            link = os.readlink(source)
            if os.path.islink(target) and os.readlink(target) == link:
                continue
        elif same_bytes(source, target):
            if os.stat(source).st_mode != os.stat(target).st_mode:
                shutil.copymode(source, target)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.isdir(target) and not os.path.islink(target):
            shutil.rmtree(target)
        elif os.path.lexists(target):
            os.remove(target)
        if os.path.islink(source):
            os.symlink(os.readlink(source), target)
        else:
            shutil.copyfile(source, target)
            shutil.copymode(source, target)
    # What is gone from the tree goes from the copy too.
    wanted = set(names) | set(linked)
    for directory, subdirectories, files in os.walk(copy):
        for name in files + [d for d in subdirectories if os.path.islink(os.path.join(directory, d))]:
            path = os.path.join(directory, name)
            if os.path.relpath(path, copy) not in wanted:
                os.remove(path)


def failed_tests(output):
    failed = output.partition("The following tests FAILED:")[2]
    names = re.findall(r"^\s*\d+ - (\S+)", failed, re.M)
    return names or ["(ctest failed)"]


class Tree:
    """A source tree the faults go into, with its build directory. In the
    user's own tree a backup file holds each broken file's original until it
    is back; a worker's scratch copy needs none, as each run refreshes it."""

    def __init__(self, commands, source, build, backup=None):
        self.commands, self.source, self.build, self.backup = commands, source, build, backup

    def run(self, command):
        return self.commands.run(command, self.source)

    def prepare(self, jobs):
        """Configures the build directory on first use and builds the tree."""
        if not os.path.exists(os.path.join(self.build, "CMakeCache.txt")):
            generator = ["-G", "Ninja"] if shutil.which("ninja") else []
            code, output = self.run(["cmake", "-S", ".", "-B", self.build, *generator,
                                     "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                                     "-DVITRANO_BENCHMARKS=OFF"])
            if code:
                raise Failure(output)
        code, output = self.run(["cmake", "--build", self.build, "-j", str(jobs)])
        if code:
            raise Failure("the tree does not build as it stands:\n" + output[-3000:])

    def apply(self, fault):
        """The file's original bytes once the fault is in it, or None when
        the piece to replace is not there exactly once (the code moved on)."""
        path = os.path.join(self.source, fault.path)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            original = f.read()
        old = "\n".join(fault.old).encode()
        if original.count(old) != 1:
            return None
        if self.backup:
            with open(self.backup + ".new", "wb") as f:
                f.write(fault.path.encode() + b"\0" + original)
            os.replace(self.backup + ".new", self.backup)
        broken = original.replace(old, "\n".join(fault.new).encode())
        with open(path, "wb") as f:
            f.write(broken)
        # A changed time makes the build see the file anew even within one second.
        now = time.time()
        os.utime(path, (now, now + 2))
        return original

    def put_back(self, fault, original):
        path = os.path.join(self.source, fault.path)
        with open(path, "wb") as f:
            f.write(original)
        now = time.time()
        os.utime(path, (now, now + 4))
        if self.backup:
            os.remove(self.backup)

    def check(self, fault, jobs, ctest):
        """The fault's verdict (CAUGHT, MISSED or STALE) and what caught it."""
        original = self.apply(fault)
        if original is None:
            return "STALE", []
        try:
            code, _ = self.run(["cmake", "--build", self.build, "-j", str(jobs)])
            if code:
                return "CAUGHT", ["the build"]
            code, output = self.run(ctest(self.build, fault))
            return ("CAUGHT", failed_tests(output)) if code else ("MISSED", [])
        finally:
            self.put_back(fault, original)


class Tally:
    """The verdicts so far, printed one whole block per fault as each comes."""

    def __init__(self, total):
        self.lock = threading.Lock()
        self.total, self.done = total, 0
        self.counts = {"CAUGHT": 0, "MISSED": 0, "STALE": 0}
        self.by_module = {}

    def record(self, fault, verdict, by, seconds):
        label = f"{fault.path}: {fault.what}"
        if verdict == "STALE":
            block = f"STALE   {label} (its piece of code is not there once; mend the list)"
        elif verdict == "CAUGHT":
            shown = ", ".join(by[:3]) + (f" and {len(by) - 3} more" if len(by) > 3 else "")
            block = f"CAUGHT  {label}\n        by {shown} ({seconds:.0f} s)"
        else:
            block = f"MISSED  {label} ({seconds:.0f} s)"
        with self.lock:
            self.done += 1
            self.counts[verdict] += 1
            if verdict != "STALE":
                tally = self.by_module.setdefault(fault.module, [0, 0])
                tally[verdict == "MISSED"] += 1
            print(block, flush=True)

    def summary(self, started):
        print()
        for module, (caught, missed) in self.by_module.items():
            print(f"{module}: {caught} caught, {missed} missed")
        minutes = (time.monotonic() - started) / 60
        print(f"all: {self.counts['CAUGHT']} caught, {self.counts['MISSED']} missed, "
              f"{self.counts['STALE']} stale, of {self.total} faults ({self.done} checked, "
              f"in {minutes:.1f} minutes)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", default=os.path.join(ROOT, "scripts", "faults.txt"))
    parser.add_argument("--only", default="")
    parser.add_argument("--tests", default="")
    parser.add_argument("--skip", default="")
    parser.add_argument("--full-for", default="")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-faults"))
    parser.add_argument("--workers", type=int, default=0)
    parser.add_argument("--jobs", type=int)
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    workers = max(args.workers, 1)
    jobs = args.jobs or max((os.cpu_count() or 2) // workers, 1)
    started = time.monotonic()

    faults = [f for f in read_list(args.list) if args.only in f.path or args.only in f.what]
    commands = Commands(jobs)
    for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, commands.interrupt)
    build = os.path.abspath(args.build)
    # A run without workers that was killed may have left a fault in the
    # tree, which the workers would copy: it is put back first.
    restore_backup()
    if args.workers:
        names, linked = source_files(), package_directories()
        trees = []
        for k in range(1, args.workers + 1):
            copy = os.path.join(build, f"worker-{k}", "src")
            refresh(copy, names, linked)
            trees.append(Tree(commands, copy, os.path.join(build, f"worker-{k}", "build")))
    else:
        trees = [Tree(commands, ROOT, build, BACKUP)]

    def ctest(build_dir, jobs=jobs, excluded=()):
        command = ["ctest", "--test-dir", build_dir, "-j", str(jobs), "--timeout", "300"]
        if args.tests:
            command += ["-R", args.tests]
        if excluded:
            # ctest takes one -E: the patterns are joined into one.
            command += ["-E", "|".join(f"({pattern})" for pattern in excluded)]
        return command

    tally = Tally(len(faults))
    try:
        together(commands, [lambda tree=tree: tree.prepare(jobs) for tree in trees])
        # The baseline runs once, in the first tree, as busy as the workers
        # will keep the machine; with --full-for it runs the tests --skip
        # leaves out too, as some faults will.
        skip = [args.skip] if args.skip else []
        code, output = together(commands, [
            lambda: trees[0].run(ctest(trees[0].build, jobs * workers,
                                       [] if args.full_for else skip))])[0]
        failing = []
        if code:
            failing = failed_tests(output)
            if failing == ["(ctest failed)"]:
                raise Failure("the tests do not run as the tree stands:\n" + output[-3000:])
            print("left out, as they fail without any fault: " + ", ".join(failing), flush=True)
            failing = ["^(" + "|".join(re.escape(name) for name in failing) + ")$"]

        def fault_ctest(build_dir, fault):
            full = args.full_for and re.search(args.full_for, fault.path)
            command = ctest(build_dir, excluded=failing + ([] if full else skip))
            return command + ["--stop-on-failure"] if args.quick else command

        waiting = queue.SimpleQueue()
        for fault in faults:
            waiting.put(fault)

        def work(tree):
            while not commands.stopped:
                try:
                    fault = waiting.get_nowait()
                except queue.Empty:
                    return
                # A fault whose commands were ended by an interruption has no
                # verdict: Stopped leaves before it is recorded.
                began = time.monotonic()
                verdict, by = tree.check(fault, jobs, fault_ctest)
                tally.record(fault, verdict, by, time.monotonic() - began)

        together(commands, [lambda tree=tree: work(tree) for tree in trees])
    except Failure as failure:
        sys.exit(str(failure))
    except KeyboardInterrupt:
        if args.workers:
            print("interrupted: every worker stopped; nothing is left broken in this tree "
                  "(the scratch copies are put right by the next run)")
        else:
            print("interrupted: the tree is as it was")
    if not args.workers:
        # The last fault's file is back; the build follows it, so that the
        # build directory holds no fault (a second Ctrl-C leaves that to the
        # next run).
        rebuild = Commands(jobs)
        for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(signum, rebuild.interrupt)
        try:
            together(rebuild, [lambda: rebuild.run(["cmake", "--build", build, "-j", str(jobs)],
                                                   ROOT)])
        except KeyboardInterrupt:
            pass
    tally.summary(started)
    return 1 if tally.counts["MISSED"] or tally.counts["STALE"] or tally.done < len(faults) else 0


if __name__ == "__main__":
    sys.exit(main())

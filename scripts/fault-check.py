#!/usr/bin/env python3
"""Breaks the code on purpose, one fault at a time, and says which test
caught each fault.

  scripts/fault-check.py [--list FILE] [--only TEXT] [--tests REGEX] [--skip REGEX]
                         [--build DIR] [--jobs N]

Each fault of the list (scripts/faults.txt) replaces one piece of a source
file with a plausible mistake. For each: the file is changed, the build
directory (build-faults/ by default, configured on first use) is brought up
to date, which rebuilds only what the change touches, and the tests run.
A fault is caught when a test fails (or the build refuses it); it is missed
when every test passes. The file is put back after each fault, also when the
run is interrupted: the original stands in a backup file until it is back,
and a later run puts back whatever an earlier one that was killed left.

--only keeps the faults whose file or description holds TEXT; --tests runs
only the tests whose names match REGEX (faster, for one module's faults);
--skip leaves out the tests whose names match REGEX (the web page's build,
say, which takes a minute and tells nothing about a fault in the designer).
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import time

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


def restore_backup():
    """Puts back a file an interrupted run left broken."""
    if not os.path.exists(BACKUP):
        return
    with open(BACKUP, "rb") as f:
        name, _, original = f.read().partition(b"\0")
    with open(os.path.join(ROOT, name.decode()), "wb") as f:
        f.write(original)
    os.remove(BACKUP)
    print(f"put back {name.decode()} as an earlier, interrupted run had left it")


def apply(fault):
    """The file's original bytes once the fault is in it, or None when the
    piece to replace is not there exactly once (the code moved on)."""
    path = os.path.join(ROOT, fault.path)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        original = f.read()
    old = "\n".join(fault.old).encode()
    if original.count(old) != 1:
        return None
    with open(BACKUP + ".new", "wb") as f:
        f.write(fault.path.encode() + b"\0" + original)
    os.replace(BACKUP + ".new", BACKUP)
    broken = original.replace(old, "\n".join(fault.new).encode())
    with open(path, "wb") as f:
        f.write(broken)
    # A changed time makes the build see the file anew even within one second.
    now = time.time()
    os.utime(path, (now, now + 2))
    return original


def put_back(fault, original):
    path = os.path.join(ROOT, fault.path)
    with open(path, "wb") as f:
        f.write(original)
    now = time.time()
    os.utime(path, (now, now + 4))
    os.remove(BACKUP)


def run(command, **kw):
    return subprocess.run(command, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, **kw)


def failed_tests(output):
    failed = output.partition("The following tests FAILED:")[2]
    names = re.findall(r"^\s*\d+ - (\S+)", failed, re.M)
    return names or ["(ctest failed)"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", default=os.path.join(ROOT, "scripts", "faults.txt"))
    parser.add_argument("--only", default="")
    parser.add_argument("--tests", default="")
    parser.add_argument("--skip", default="")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-faults"))
    parser.add_argument("--jobs", default=str(os.cpu_count() or 2))
    args = parser.parse_args()

    # An interruption ends the fault at hand: the finally below puts the
    # file back before the program ends.
    def interrupted(signum, _frame):
        raise KeyboardInterrupt(signum)
    signal.signal(signal.SIGTERM, interrupted)
    signal.signal(signal.SIGHUP, interrupted)

    restore_backup()
    faults = [f for f in read_list(args.list) if args.only in f.path or args.only in f.what]
    build = args.build
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        result = run(["cmake", "-S", ".", "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                      "-DVITRANO_BENCHMARKS=OFF"])
        if result.returncode:
            sys.exit(result.stdout)
    result = run(["cmake", "--build", build, "-j", args.jobs])
    if result.returncode:
        sys.exit("the tree does not build as it stands:\n" + result.stdout[-3000:])

    ctest = ["ctest", "--test-dir", build, "-j", args.jobs, "--timeout", "300"]
    if args.tests:
        ctest += ["-R", args.tests]
    # A test that fails on the unbroken tree (a peer or browser missing here)
    # can tell nothing about a fault: it is left out, and said so.
    baseline = run(ctest + (["-E", args.skip] if args.skip else []))
    skipped = [args.skip] if args.skip else []
    if baseline.returncode:
        failing = failed_tests(baseline.stdout)
        if failing == ["(ctest failed)"]:
            sys.exit("the tests do not run as the tree stands:\n" + baseline.stdout[-3000:])
        print("left out, as they fail without any fault: " + ", ".join(failing))
        skipped.append("^(" + "|".join(re.escape(name) for name in failing) + ")$")
    if skipped:
        # ctest takes one -E: the patterns are joined into one.
        ctest += ["-E", "|".join(f"({pattern})" for pattern in skipped)]
    caught = missed = stale = 0
    by_module = {}
    try:
        for fault in faults:
            label = f"{fault.path}: {fault.what}"
            original = apply(fault)
            if original is None:
                print(f"STALE   {label} (its piece of code is not there once; mend the list)")
                stale += 1
                continue
            try:
                built = run(["cmake", "--build", build, "-j", args.jobs])
                if built.returncode:
                    verdict, by = "CAUGHT", ["the build"]
                else:
                    tested = run(ctest)
                    verdict, by = (("CAUGHT", failed_tests(tested.stdout)) if tested.returncode
                                   else ("MISSED", []))
            finally:
                put_back(fault, original)
            tally = by_module.setdefault(fault.module, [0, 0])
            if verdict == "CAUGHT":
                caught += 1
                tally[0] += 1
                shown = ", ".join(by[:3]) + (f" and {len(by) - 3} more" if len(by) > 3 else "")
                print(f"CAUGHT  {label}\n        by {shown}", flush=True)
            else:
                missed += 1
                tally[1] += 1
                print(f"MISSED  {label}", flush=True)
    except KeyboardInterrupt:
        print("interrupted: the tree is as it was")
    finally:
        # The last fault's file is back; the build follows it.
        run(["cmake", "--build", build, "-j", args.jobs])
    print()
    for module, (c, m) in by_module.items():
        print(f"{module}: {c} caught, {m} missed")
    print(f"all: {caught} caught, {missed} missed, {stale} stale, of {len(faults)} faults")
    return 1 if missed or stale else 0


if __name__ == "__main__":
    sys.exit(main())

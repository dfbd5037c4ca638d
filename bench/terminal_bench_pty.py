#!/usr/bin/env python3
"""Byte and latency figures of the terminal backend, measured on a pty of
our own at 80x25: the program's output is logged with times, input is
written as a terminal would send it.

  terminal_bench_pty.py PATH-TO-vitrano [truecolor]
  terminal_bench_pty.py PATH-TO-vitrano peers [ROUNDS]

Prints one line per figure: name, value, unit. Write calls are counted by
the kernel (/proc/PID/io). With "peers": the same figures side by side with
mc (its pull-down and a move in it) and ncurses' demo_menus (exec to the
last byte of the first screen, also above the floor a program takes that
only writes a screen), five rounds in rotated order, medians, and where the
bytes of a pull-down and of a menu move go. More rounds (ROUNDS) steady
the start's figures on a loaded machine.
"""
import fcntl
import os
import re
import select
import shutil
import struct
import sys
import tempfile
import termios
import time

QUIET = 0.25  # seconds without output that end a burst


def spawn(program, truecolour, directory):
    env = dict(os.environ, TERM="xterm-256color")
    env.pop("COLORTERM", None)
    if truecolour:
        env["COLORTERM"] = "truecolor"
    start = time.monotonic()
    pid, fd = os.forkpty()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(directory)
        os.execve(program, [program, "--terminal"], env)
    return pid, fd, start


def burst(fd, timeout=5.0):
    """Reads until the output has been quiet a while: (bytes, first, last)."""
    data = b""
    first = last = None
    deadline = time.monotonic() + timeout
    while True:
        wait = QUIET if data else max(0.0, deadline - time.monotonic())
        ready, _, _ = select.select([fd], [], [], wait)
        if not ready:
            return data, first, last
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return data, first, last
        if not chunk:
            return data, first, last
        now = time.monotonic()
        first = first or now
        last = now
        data += chunk


def first_frame_of(fd, start):
    """The output up to the end of the first frame (the one that clears the
    screen and draws it whole), and when that frame arrived."""
    data = b""
    arrived = None
    while True:
        ready, _, _ = select.select([fd], [], [], 5.0)
        if not ready:
            return data, arrived
        chunk = os.read(fd, 65536)
        data += chunk
        if b"\x1b[2J" in data:
            arrived = time.monotonic() - start
            rest, _, _ = burst(fd, timeout=0.0)  # what belongs to the same frame
            return data + rest, arrived


def process_start(program):
    """How long the program takes to start and end without a terminal."""
    best = None
    for _ in range(5):
        t = time.monotonic()
        pid = os.fork()
        if pid == 0:
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, 1)
            os.execv(program, [program, "--version"])
        os.waitpid(pid, 0)
        took = time.monotonic() - t
        best = took if best is None else min(best, took)
    return best


def writes(pid):
    """How many write calls the program has made so far."""
    with open(f"/proc/{pid}/io") as io:
        for line in io:
            if line.startswith("syscw:"):
                return int(line.split()[1])
    return 0


def answer(pid, fd, keys, what, tag, figures):
    """Sends keys; the answer's bytes, write calls and time from the keys to
    its first and its last byte."""
    before = writes(pid)
    sent = send(fd, keys)
    out, first, last = burst(fd)
    figures.append((f"{what}: bytes ({tag})", len(out), "bytes"))
    figures.append((f"{what}: writes ({tag})", writes(pid) - before, "writes"))
    if first:
        figures.append((f"{what}: to the first byte ({tag})", (first - sent) * 1000, "ms"))
        figures.append((f"{what}: to the last byte ({tag})", (last - sent) * 1000, "ms"))


def send(fd, keys):
    sent = time.monotonic()
    os.write(fd, keys)
    return sent


def run_pty(argv, env, directory):
    start = time.monotonic()
    pid, fd = os.forkpty()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(directory)
        os.execvpe(argv[0], argv, env)
    return pid, fd, start


def end(pid, fd):
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    os.close(fd)


def where_bytes_go(data):
    """Bytes of cursor moves, colour changes, erases, line-set switches and
    glyphs in a burst of output."""
    kinds = {"cursor moves": 0, "colour changes": 0, "erases": 0, "line set": 0, "other": 0, "glyphs": 0}
    for m in re.finditer(rb"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Z]|\x1b.|[\r\n\x08]|[^\x1b\r\n\x08]+", data):
        t = m.group()
        if t in (b"\r", b"\n", b"\x08") or (t.startswith(b"\x1b[") and t[-1:] in b"HABCDGdf"):
            kinds["cursor moves"] += len(t)
        elif t.startswith(b"\x1b[") and t.endswith(b"m"):
            kinds["colour changes"] += len(t)
        elif t.startswith(b"\x1b[") and t[-1:] in b"XKJ":
            kinds["erases"] += len(t)
        elif t.startswith(b"\x1b(") or t.startswith(b"\x1b)") or t in (b"\x0e", b"\x0f"):
            kinds["line set"] += len(t)
        elif t.startswith(b"\x1b"):
            kinds["other"] += len(t)
        else:
            kinds["glyphs"] += len(t)
    return kinds


def ours_round(program, directory):
    env = dict(os.environ, TERM="xterm-256color")
    env.pop("COLORTERM", None)
    pid, fd, start = run_pty([program, "--terminal"], env, directory)
    _, _, last = burst(fd)
    figures = {"exec to the last byte of the first screen": (last - start) * 1000}
    send(fd, b"\r")
    burst(fd)
    send(fd, b"\x1bf")
    pull, _, _ = burst(fd)
    send(fd, b"\x1b[B")
    move, _, _ = burst(fd)
    end(pid, fd)
    return figures, pull, move


def mc_round(directory):
    env = dict(os.environ, TERM="xterm-256color", HOME=directory, MC_HOME=directory)
    env.pop("COLORTERM", None)
    pid, fd, _ = run_pty(["mc", "--nosubshell", "--nomouse"], env, directory)
    burst(fd)
    send(fd, b"\x1b[20~")  # F9: the menu bar
    burst(fd)
    send(fd, b"\r")  # its first pull-down
    pull, _, _ = burst(fd)
    send(fd, b"\x1bOB")  # Down, as the keypad mode mc asks for sends it
    move, _, _ = burst(fd)
    end(pid, fd)
    return pull, move


def demo_menus_round(directory):
    env = dict(os.environ, TERM="xterm-256color")
    pid, fd, start = run_pty([DEMO_MENUS], env, directory)
    _, _, last = burst(fd)
    end(pid, fd)
    return (last - start) * 1000


DEMO_MENUS = "/usr/libexec/ncurses-examples/demo_menus"

# A program that does nothing but write a first screen's worth of bytes and
# wait: what starting any program takes on this machine, the floor under
# both start figures.
FLOOR_SOURCE = r"""
#include <string.h>
#include <unistd.h>
int main(void) { char b[1162]; memset(b, 'x', sizeof b); write(1, b, sizeof b); pause(); return 0; }
"""


def build_floor(directory):
    source = os.path.join(directory, "floor.c")
    program = os.path.join(directory, "floor")
    with open(source, "w") as f:
        f.write(FLOOR_SOURCE)
    compiler = shutil.which("cc") or shutil.which("gcc")
    if not compiler or os.spawnv(os.P_WAIT, compiler, [compiler, "-O2", "-o", program, source]):
        return None
    return program


def floor_round(program, directory):
    env = dict(os.environ, TERM="xterm-256color")
    pid, fd, start = run_pty([program], env, directory)
    _, _, last = burst(fd)
    end(pid, fd)
    return (last - start) * 1000


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def peers(program, rounds):
    if not shutil.which("mc") or not os.path.exists(DEMO_MENUS):
        sys.exit("the peers are not installed: apt-get install mc ncurses-examples")
    directory = tempfile.mkdtemp(prefix="vitrano-bench-")
    try:
        rows = {"opening a pull-down, bytes": ([], []), "a move in the pull-down, bytes": ([], []),
                "exec to the last byte of the first screen, ms": ([], [])}
        tables = {}
        floors = []
        floor = build_floor(directory)
        runs = [lambda: ("ours", ours_round(program, directory)),
                lambda: ("mc", mc_round(directory)),
                lambda: ("demo_menus", demo_menus_round(directory))]
        if floor:
            runs.append(lambda: ("floor", floor_round(floor, directory)))
        for round_number in range(rounds):
            for k in range(len(runs)):  # rotated: each round starts with another
                name, result = runs[(round_number + k) % len(runs)]()
                if name == "ours":
                    figures, pull, move = result
                    rows["opening a pull-down, bytes"][0].append(len(pull))
                    rows["a move in the pull-down, bytes"][0].append(len(move))
                    rows["exec to the last byte of the first screen, ms"][0].append(
                        figures["exec to the last byte of the first screen"])
                    tables["vitrano pull-down"], tables["vitrano move"] = where_bytes_go(pull), where_bytes_go(move)
                elif name == "mc":
                    pull, move = result
                    rows["opening a pull-down, bytes"][1].append(len(pull))
                    rows["a move in the pull-down, bytes"][1].append(len(move))
                    tables["mc pull-down"], tables["mc move"] = where_bytes_go(pull), where_bytes_go(move)
                elif name == "floor":
                    floors.append(result)
                else:
                    rows["exec to the last byte of the first screen, ms"][1].append(result)
        peer_of = {"opening a pull-down, bytes": "mc", "a move in the pull-down, bytes": "mc",
                   "exec to the last byte of the first screen, ms": "demo_menus"}
        for name, (ours, theirs) in rows.items():
            o, t = median(ours), median(theirs)
            print(f"{name}\tvitrano {o:.1f}\t{peer_of[name]} {t:.1f}\tratio {o / t:.2f}")
        if floors:
            ours, theirs = (median(v) for v in rows["exec to the last byte of the first screen, ms"])
            f = median(floors)
            print(f"the same for a program that only writes a screen, ms\tfloor {f:.1f}")
            print(f"exec to the last byte above that floor, ms\tvitrano {ours - f:.1f}\t"
                  f"demo_menus {theirs - f:.1f}\tratio {(ours - f) / (theirs - f):.2f}")
        kinds = list(next(iter(tables.values())).keys())
        print("where the bytes go\t" + "\t".join(kinds))
        for name, table in tables.items():
            print(name + "\t" + "\t".join(str(table[k]) for k in kinds))
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def main():
    program = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2 and sys.argv[2] == "peers":
        peers(program, int(sys.argv[3]) if len(sys.argv) > 3 else 5)
        return
    truecolour = len(sys.argv) > 2 and sys.argv[2] == "truecolor"
    tag = "truecolour" if truecolour else "16 colours"
    # A directory of its own for each run: the design a run leaves behind
    # when it is ended (VITRANO.SAV) must not greet the next one.
    directory = tempfile.mkdtemp(prefix="vitrano-bench-")
    try:
        measure(program, truecolour, tag, directory)
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def measure(program, truecolour, tag, directory):
    pid, fd, start = spawn(program, truecolour, directory)
    figures = []

    out, first_frame = first_frame_of(fd, start)
    figures.append((f"start to first frame ({tag})", first_frame * 1000, "ms"))
    figures.append((f"first frame, set-up included ({tag})", len(out), "bytes"))

    send(fd, b"\r")  # the colour question: Color
    burst(fd)
    send(fd, b"a")
    out, _, _ = burst(fd)
    if not out:
        os.kill(pid, 15)
        sys.exit("the designer did not answer a typed character: something stands in the way")
    figures.append((f"one typed character ({tag})", len(out), "bytes"))

    answer(pid, fd, b"\x1bf", "Alt+F opens a pull-down", tag, figures)
    moves = []
    for _ in range(3):
        send(fd, b"\x1b[B")
        out, _, _ = burst(fd)
        moves.append(len(out))
    figures.append((f"menu highlight move ({tag})", max(moves), "bytes"))
    # Closed with a lone Escape, which waits to be told from a sequence;
    # then with Escape as the kitty protocol reports it, which cannot be.
    answer(pid, fd, b"\x1b", "lone Escape closes the pull-down", tag, figures)
    send(fd, b"\x1bf")
    burst(fd)
    answer(pid, fd, b"\x1b[27u", "kitty Escape closes the pull-down", tag, figures)

    os.kill(pid, 15)
    os.waitpid(pid, 0)
    if not truecolour:
        figures.append(("process start and end alone (--version), best of 5", process_start(program) * 1000, "ms"))
    for name, value, unit in figures:
        print(f"{name}\t{value:.1f}\t{unit}" if isinstance(value, float) else f"{name}\t{value}\t{unit}")


if __name__ == "__main__":
    main()

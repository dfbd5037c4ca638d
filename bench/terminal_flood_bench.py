#!/usr/bin/env python3
"""The terminal backend under a flood of malformed input, on a pty of our
own at 80x25: resident memory before and after 10 MB of broken escape
sequences, shift-key events and pointer moves written as fast as the
program takes them, how long after the flood's last byte the designer's
output about it ends, and how soon the first output answers a key typed
then.

  terminal_flood_bench.py PATH-TO-vitrano [MEGABYTES]

Prints one line per figure: name, value, unit.
"""
import errno
import fcntl
import os
import select
import shutil
import struct
import sys
import tempfile
import termios
import time

QUIET = 0.25  # seconds without output that end a burst


def unit(n):
    # Shift down as the kitty protocol reports it, a sequence broken by a
    # control byte, a report of the pointer beside the screen, a key number
    # no key has, a sequence too long to be a key, Shift up. (No Alt chord:
    # one of no command leaves the menu bar active, and the key after the
    # flood would only move in it.)
    return (b"\x1b[57441u\x1b[1;\x01\x1b[<35;%d;%dM\x1b[99999999~\x1b[" % (n % 200 + 1, n % 90 + 1)
            + b"1" * 70 + b"A\x1b[57441;2:3u")


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def drain(fd, seconds):
    """Reads output for a while (or until it is quiet once it came)."""
    data = b""
    deadline = time.monotonic() + seconds
    while True:
        wait = QUIET if data else max(0.0, deadline - time.monotonic())
        ready, _, _ = select.select([fd], [], [], wait)
        if not ready:
            return data
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk


def main():
    program = os.path.abspath(sys.argv[1])
    megabytes = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    directory = tempfile.mkdtemp()
    env = dict(os.environ, TERM="xterm-256color")
    env.pop("COLORTERM", None)
    pid, fd = os.forkpty()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(directory)
        os.execve(program, [program, "--terminal"], env)
    drain(fd, 5)
    os.write(fd, b"\r")  # the colour question
    drain(fd, 5)
    before = resident_kib(pid)

    units = []
    size = 0
    while size < megabytes * 1e6:
        units.append(unit(len(units)))
        size += len(units[-1])
    flood = b"".join(units)
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)
    start = time.monotonic()
    sent = 0
    most = before
    while sent < len(flood):
        readable, writable, _ = select.select([fd], [fd], [], 10)
        if not readable and not writable:
            sys.exit(f"the program took nothing for 10 s, {sent} bytes into the flood")
        if readable:
            try:
                os.read(fd, 65536)  # the program's output must not block it
            except OSError:
                pass
        if writable:
            try:
                sent += os.write(fd, flood[sent:sent + 4096])
            except OSError as e:
                if e.errno != errno.EAGAIN:
                    raise
        most = max(most, resident_kib(pid))
    flood_end = time.monotonic()

    # The backlog the flood left: the designer's last output about it, once
    # the output has been quiet a while.
    last_output = flood_end
    while True:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if not ready:
            break
        try:
            if os.read(fd, 65536):
                last_output = time.monotonic()
        except OSError:
            break

    # The answer to the key is the first output after it (the garbage the
    # flood typed may have left the designer where the key draws elsewhere).
    typed = time.monotonic()
    os.write(fd, b"Q")
    answered = None
    ready, _, _ = select.select([fd], [], [], 5)
    if ready:
        answered = time.monotonic()
    after = resident_kib(pid)
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    shutil.rmtree(directory, ignore_errors=True)

    print(f"flood size\t{len(flood) / 1e6:.1f}\tMB")
    print(f"flood written in\t{(flood_end - start):.2f}\ts")
    print(f"resident before the flood\t{before / 1024:.1f}\tMiB")
    print(f"resident at most during it\t{most / 1024:.1f}\tMiB")
    print(f"resident after it\t{after / 1024:.1f}\tMiB")
    print(f"the flood's last output after its last byte\t{(last_output - flood_end) * 1000:.1f}\tms")
    if answered is None:
        print("the key after the flood\tno answer in 5 s\t")
    else:
        print(f"the key after the flood answered in\t{(answered - typed) * 1000:.1f}\tms")


main()

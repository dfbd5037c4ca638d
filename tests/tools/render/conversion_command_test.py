#!/usr/bin/env python3
"""vitrano-render's --to and --from: each export and conversion writes its
file; a refused input or a bad command line gives a message and a non-zero
status and writes nothing (an old file of that name stays as it was).

    conversion_command_test.py VITRANO_RENDER"""

import os
import subprocess
import sys
import tempfile

SIGNATURE = b" Vitrano 1993, screen design file, v2.0. - "


def main():
    render = sys.argv[1]
    failures = []
    checks = 0
    with tempfile.TemporaryDirectory(prefix="vitrano-convert-") as work:
        def path(name):
            return os.path.join(work, name)

        def write(name, data):
            with open(path(name), "wb") as f:
                f.write(data)

        cells = bytes([ord("A"), 0x1E]) * 2000
        write("PIC.VTD", SIGNATURE + b"PIC.VTD     " + bytes([79, 24]) + cells + b"  \x02\x00")
        write("SHORT.VTD", SIGNATURE + b"x" * 100)
        write("BAD.XB", b"XBIN\x1a\x50\x00\x19\x00\x10\x00" + b"ab")
        write("NOTES", b"just some words")
        write("OLD.VTD", b"old contents")
        write("PIC.BIN", cells)
        write("TALL.ANS", b"".join(b"row %d\r\n" % (r + 1) for r in range(200)))
        write("WIDE.BIN", cells * 2)
        # A picture of 64 x 28 pixels, red on the left, white on the right.
        pixels = b"".join((b"\x00\x00\xaa" * 32 + b"\xff\xff\xff" * 32) for _ in range(28))
        write("HALVES.BMP", b"BM" + (54 + len(pixels)).to_bytes(4, "little") + bytes(4)
              + (54).to_bytes(4, "little") + (40).to_bytes(4, "little")
              + (64).to_bytes(4, "little") + (28).to_bytes(4, "little") + b"\x01\x00\x18\x00"
              + bytes(4) + len(pixels).to_bytes(4, "little") + bytes(16) + pixels)
        # STATUS, the words standard error must hold ("" for silence), the
        # arguments, and the file that must then exist (or must not).
        cases = [
            (0, "", ["PIC.VTD", "--to", "bas", "OUT.BAS"], "OUT.BAS", True),
            (0, "", ["PIC.VTD", "--to", "c", "OUT.C"], "OUT.C", True),
            (0, "", ["PIC.VTD", "--to", "bat", "OUT.BAT"], "OUT.BAT", True),
            (0, "", ["PIC.VTD", "--to", "ans", "OUT.ANS"], "OUT.ANS", True),
            (0, "", ["PIC.VTD", "--to", "bin", "OUT.BIN"], "OUT.BIN", True),
            (0, "", ["PIC.VTD", "--to", "xb", "OUT.XB"], "OUT.XB", True),
            (0, "", ["PIC.VTD", "--to", "utf8", "OUT.TXT"], "OUT.TXT", True),
            (0, "", ["PIC.VTD", "--to", "txt", "PLAIN.TXT"], "PLAIN.TXT", True),
            (0, "", ["--from", "PIC.BIN", "NEW.VTD"], "NEW.VTD", True),
            (0, "Only rows 176 to 200 of the file's 200",
             ["--from", "TALL.ANS", "--at", "176,1", "LOW.VTD"], "LOW.VTD", True),
            (0, "read as 160 columns wide", ["--from", "WIDE.BIN", "WIDE.VTD"], "WIDE.VTD", True),
            (1, "lies outside", ["--from", "TALL.ANS", "--at", "201,1", "Y.VTD"], "Y.VTD", False),
            (0, "", ["--from", "HALVES.BMP", "PICTURE.VTD"], "PICTURE.VTD", True),
            (1, "--at takes none", ["--from", "HALVES.BMP", "--at", "2,1", "Y.VTD"], "Y.VTD", False),
            (1, "--at takes none", ["--from", "HALVES.BMP", "--at", "1,5", "Y.VTD"], "Y.VTD", False),
            (0, "", ["--from", "HALVES.BMP", "--dither", "none", "PLAIN.VTD"], "PLAIN.VTD", True),
            (2, "--dither takes none, ordered or diffusion",
             ["--from", "HALVES.BMP", "--dither", "floyd", "Y.VTD"], "Y.VTD", False),
            (1, "--dither is for pictures only", ["--from", "TALL.ANS", "--dither", "none", "Y.VTD"],
             "Y.VTD", False),
            (2, "--at takes a row and a column", ["--from", "TALL.ANS", "--at", "0,x", "Y.VTD"],
             "Y.VTD", False),
            (2, "--at takes a row and a column", ["--from", "TALL.ANS", "--at", "0,1", "Y.VTD"],
             "Y.VTD", False),
            (1, "not a design file", ["SHORT.VTD", "--to", "bas", "X.BAS"], "X.BAS", False),
            (1, "cannot open", ["MISSING.VTD", "--to", "c", "X.C"], "X.C", False),
            (2, "takes bas, c, bat, ans, bin, xb, utf8 or txt", ["PIC.VTD", "--to", "pdf", "X.PDF"],
             "X.PDF", False),
            (2, "usage", ["PIC.VTD", "--to", "bas"], None, False),
            (2, "cannot be used together", ["--from", "PIC.BIN", "--to", "X"], None, False),
            (1, "damaged", ["--from", "BAD.XB", "X.VTD"], "X.VTD", False),
            (1, "not a screen", ["--from", "NOTES", "OLD.VTD"], None, False),
            (1, "cannot write", ["PIC.VTD", "--to", "bin", "NO/SUCH/DIR/X.BIN"], None, False),
        ]
        for status, words, args, made, exists in cases:
            checks += 1
            result = subprocess.run([render] + args, cwd=work, capture_output=True)
            err = result.stderr.decode(errors="replace")
            what = " ".join(args)
            if result.returncode != status:
                failures.append("%s: status %d, not %d (%s)" % (what, result.returncode, status, err))
            if words and words not in err:
                failures.append("%s: says %r, not %r" % (what, err, words))
            if not words and err:
                failures.append("%s: says %r" % (what, err))
            if made and os.path.exists(path(made)) != exists:
                failures.append("%s: %s %s" % (what, made, "is missing" if exists else "was written"))
        with open(path("OLD.VTD"), "rb") as f:
            if f.read() != b"old contents":
                failures.append("a refused conversion changed the file it was to write")
        with open(path("NEW.VTD"), "rb") as f:
            design = f.read()
        if len(design) != 4061 or not design.startswith(SIGNATURE) or design[57:4057] != cells:
            failures.append("--from PIC.BIN wrote no design of its cells")
        with open(path("LOW.VTD"), "rb") as f:
            low = f.read()[57:4057]
        if low[0:14:2] != b"row 176" or low[24 * 160:24 * 160 + 14:2] != b"row 200":
            failures.append("--at 176,1 did not take rows 176 to 200")
        with open(path("PICTURE.VTD"), "rb") as f:
            picture = f.read()[57:4057]
        # Row 13, columns 10 and 70: red on the left, white on the right.
        left, right = picture[(12 * 80 + 9) * 2:(12 * 80 + 9) * 2 + 2], picture[(12 * 80 + 69) * 2:(12 * 80 + 69) * 2 + 2]
        shown = lambda cell: cell[1] >> 4 & 7 if cell[0] == 32 else cell[1] & 15 if cell[0] == 0xDB else -1
        if shown(left) != 4 or shown(right) not in (7, 15):
            failures.append("--from HALVES.BMP: not red and white but %r and %r" % (left, right))
        with open(path("PLAIN.TXT"), "rb") as f:
            if f.read() != b"A" * 80 + b"\n" + (b"A" * 80 + b"\n") * 24:
                failures.append("--to txt is not the screen's lines")
        with open(path("OUT.TXT"), "rb") as f:
            if f.read() != (b"\x1b[0;93;44m" + b"A" * 80 + b"\x1b[0m\n") * 25:
                failures.append("--to utf8 is not the screen's lines in yellow on blue")
        leftovers = [n for n in os.listdir(work) if "partial" in n]
        if leftovers:
            failures.append("temporary files left: %s" % leftovers)
    for f in failures:
        print("FAIL: " + f)
    print("%d checks, %d failures" % (checks, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

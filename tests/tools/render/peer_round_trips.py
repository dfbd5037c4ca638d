#!/usr/bin/env python3
"""Round trips of vitrano-render's exports and conversions through real
peers: gcc and g++, a GW-BASIC-compatible interpreter, ansilove, and a
terminal emulator.

    peer_round_trips.py VITRANO_RENDER CASE

CASE: c, basic, ansi, batch, convert, readers (the art editors' and
bulletin boards' formats), xbin (the XBin export in the design's font), or
terminal (the batch file in a terminal emulator: run with the Python that
has the pyte module).

Each case makes its files in a private temporary directory, and fails with
a message naming the first cell that differs."""

import os
import shutil
import subprocess
import sys
import tempfile

SIGNATURE = b" Vitrano 1993, screen design file, v2.0. - "
ROWS, COLUMNS = 25, 80
CELL_W, CELL_H = 8, 16  # ansilove's default font


def every_byte_screen():
    """Cell i holds character i mod 256 and attribute i * 97 mod 256."""
    out = bytearray()
    for i in range(ROWS * COLUMNS):
        out += bytes([i % 256, (i * 97) % 256])
    return bytes(out)


def design_file(name, screen, font):
    return (SIGNATURE + name.encode().ljust(12)[:12] + bytes([79, 24]) + screen + b"  "
            + bytes([font & 0xFF, font >> 8]))


def substituted(screen, table):
    out = bytearray(screen)
    for i in range(0, len(out), 2):
        out[i] = table.get(out[i], out[i])
    return bytes(out)


def stand_ins(export):
    """The look-alikes an export (ansi or batch) draws instead of characters
    that its readers would take as controls, from the list the exports' unit
    test reads too."""
    here = os.path.dirname(os.path.abspath(__file__))
    table = {}
    with open(os.path.join(here, "..", "..", "formats", "export_stand_ins.txt")) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 3 and not line.startswith("#") and export in fields[2].split(","):
                table[int(fields[0], 16)] = int(fields[1], 16)
    if not table:
        sys.exit("no stand-ins of the %s export listed" % export)
    return table


ANSI_STAND_INS = stand_ins("ansi")
BATCH_STAND_INS = stand_ins("batch")


class Failure(Exception):
    pass


def run(args, **kw):
    result = subprocess.run(args, capture_output=True, **kw)
    if result.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(map(str, args)), result.returncode,
                                             (result.stderr or b"").decode(errors="replace")))
    return result


def first_difference(got, want):
    if len(got) != len(want):
        return "sizes %d and %d" % (len(got), len(want))
    for i, (a, b) in enumerate(zip(got, want)):
        if a != b:
            return "row %d column %d (%s): %d, not %d" % (
                i // 160 + 1, i % 160 // 2 + 1, "attribute" if i % 2 else "character", a, b)
    return None


def expect_screen(got, want, what):
    diff = first_difference(got, want)
    if diff:
        raise Failure("%s: %s" % (what, diff))


class Peers:
    def __init__(self, render, work):
        self.render = render
        self.work = work

    def path(self, name):
        return os.path.join(self.work, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def export(self, screen, kind, out, name="PIC.VTD", font=0):
        design = self.write(name, design_file(name, screen, font))
        run([self.render, design, "--to", kind, self.path(out)])
        return self.read(out)

    # ---- ansilove ----

    def picture(self, source, kind, cell_h=CELL_H):
        """ansilove's rendering of a file as rows of cells of raw RGB pixels."""
        png = source + ".png"
        run(["ansilove", "-q", "-i", "-t", kind, "-c", "80", "-o", png, source])
        return self.pixels(png, cell_h, "ansilove drew " + source)

    def pixels(self, png, cell_h, what):
        size = run(["identify", "-format", "%w %h", png]).stdout.split()
        width, height = int(size[0]), int(size[1])
        if width != COLUMNS * CELL_W or height < ROWS * cell_h:
            raise Failure("%s as %dx%d pixels" % (what, width, height))
        rgb = run(["convert", png, "rgb:-"]).stdout
        return width, rgb

    def expect_same_picture(self, got_file, got_kind, want_file, want_kind, what):
        """Both files drawn by ansilove, compared cell by cell over 25 rows."""
        width, got = self.picture(got_file, got_kind)
        _, want = self.picture(want_file, want_kind)
        self.expect_same_cells(width, got, want, CELL_H, what)

    def expect_same_cells(self, width, got, want, cell_h, what):
        for row in range(ROWS):
            for column in range(COLUMNS):
                for y in range(cell_h):
                    at = ((row * cell_h + y) * width + column * CELL_W) * 3
                    if got[at:at + CELL_W * 3] != want[at:at + CELL_W * 3]:
                        raise Failure("%s: ansilove draws row %d column %d differently"
                                      % (what, row + 1, column + 1))

    # ---- the cases ----

    def case_c(self):
        """The C export compiled by gcc and g++ beside the standard headers,
        under names from its file name: one that needs mending, and ones
        whose constants would otherwise be the headers' own."""
        screen = every_byte_screen()
        design = self.path("PIC.VTD")
        for file, name in (("pic-1.c", "pic_1"), ("int.c", "int"), ("size.c", "size")):
            self.export(screen, "c", file, font=7)
            upper = name.upper()
            check = self.write("check.c", ("""
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include "%(file)s"
int main(int argc, char **argv)
{
    unsigned char file[4061], video[4000];
    FILE *f = fopen(argv[1], "rb");
    (void)argc;
    if (!f || fread(file, 1, sizeof file, f) != sizeof file) return 2;
    fclose(f);
    %(name)s_show(video);
    if (%(upper)s_SCREEN_WIDTH != 80 || %(upper)s_SCREEN_HEIGHT != 25 || %(upper)s_SCREEN_FONT != 7)
        return 3;
    if (memcmp(%(name)s_screen, file + 57, 4000) != 0) return 4;
    return memcmp(video, file + 57, 4000) != 0 ? 5 : 0;
}
""" % {"file": file, "name": name, "upper": upper}).encode())
            for compiler, std in (("gcc", "-std=c99"), ("g++", "-std=c++17")):
                exe = self.path("check-" + compiler)
                language = ["-x", "c++"] if compiler == "g++" else []
                result = subprocess.run([compiler, std, "-Wall", "-Wextra", "-pedantic", "-Werror",
                                         *language, "-I", self.work, check, "-o", exe],
                                        capture_output=True)
                if result.returncode != 0:
                    raise Failure("%s, %s: %s" % (compiler, file,
                                                  result.stderr.decode(errors="replace")))
                status = subprocess.run([exe, design]).returncode
                if status != 0:
                    raise Failure("%s, %s: the compiled screen differs from the design (%d)"
                                  % (compiler, file, status))

    def case_basic(self):
        screen = every_byte_screen()
        program = self.export(screen, "bas", "PIC.BAS", font=3)
        # The program's END is replaced by lines that PEEK the screen into a file.
        end_line = [l for l in program.split(b"\r\n") if l.endswith(b"END")]
        if len(end_line) != 1:
            raise Failure("the program has no single END line")
        number = end_line[0].split(b" ")[0]
        program += (number + b" GOTO 65000\r\n"
                    b"65000 OPEN \"O\", #1, \"PEEKED.TXT\"\r\n"
                    b"65010 FOR I% = 0 TO 3999: PRINT #1, PEEK(I%): NEXT I%\r\n"
                    b"65020 CLOSE #1: SYSTEM\r\n")
        self.write("TEST.BAS", program)
        run(["pcbasic", "TEST.BAS", "--interface=none", "--keys=x", "--quit=True"],
            cwd=self.work, timeout=120, stdin=subprocess.DEVNULL)
        # The interpreter ends its files with an end-of-file byte.
        peeked = bytes(int(v) for v in self.read("PEEKED.TXT").rstrip(b"\x1a").split())
        expect_screen(peeked, screen, "the screen the BASIC program poked")

    def case_ansi(self):
        screen = every_byte_screen()
        art = self.export(screen, "ans", "PIC.ANS")
        if art[-128:-121] != b"SAUCE00":
            raise Failure("no SAUCE record at the end")
        self.write("want.bin", substituted(screen, ANSI_STAND_INS))
        self.expect_same_picture(self.path("PIC.ANS"), "ans", self.path("want.bin"), "bin",
                                 "the ANSI export")

    def case_batch(self):
        screen = every_byte_screen()
        batch = self.export(screen, "bat", "PIC.BAT")
        # What ECHO prints: the text after "ECHO ", a doubled percent sign once.
        ansi = b"".join(line[5:].replace(b"%%", b"%") + b"\r\n"
                        for line in batch.split(b"\r\n") if line.startswith(b"ECHO "))
        self.write("shown.ans", ansi)
        self.write("want.bin", substituted(screen, BATCH_STAND_INS))
        self.expect_same_picture(self.path("shown.ans"), "ans", self.path("want.bin"), "bin",
                                 "the batch file's echoes")

    def case_terminal(self):
        """The batch file's echoes in a terminal emulator of 80 x 25 cells
        that scrolls as a console does: every cell in place, so nothing
        scrolled, and the colours right. (A VT terminal takes the bytes below
        32 as controls where the PC's console draws them: those stay out.)"""
        import pyte
        screen = bytearray(every_byte_screen())
        for i in range(0, len(screen), 2):
            if screen[i] < 32 or screen[i] == 127:
                screen[i] = 0x40 + screen[i] % 32
        batch = self.export(bytes(screen), "bat", "PIC.BAT")
        shown = substituted(bytes(screen), BATCH_STAND_INS)
        terminal = pyte.Screen(COLUMNS, ROWS)
        stream = pyte.Stream(terminal)
        # The DOS console driver's form of the wrap switch is unknown to a VT
        # terminal, which prints it; the terminals' own form stays in.
        for line in batch.split(b"\r\n"):
            if line.startswith(b"ECHO "):
                text = line[5:].replace(b"%%", b"%")
                text = text.replace(b"\x1b[=7l", b"").replace(b"\x1b[=7h", b"")
                stream.feed(text.decode("cp437") + "\r\n")
        names = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "white"]
        for row in range(ROWS):
            for column in range(COLUMNS):
                c, attr = shown[(row * COLUMNS + column) * 2:(row * COLUMNS + column) * 2 + 2]
                cell = terminal.buffer[row][column]
                want = (bytes([c]).decode("cp437"), names[attr & 7], names[(attr >> 4) & 7],
                        bool(attr & 8))
                got = (cell.data, cell.fg, cell.bg, cell.bold)
                if got != want:
                    raise Failure("row %d column %d shows %r, not %r"
                                  % (row + 1, column + 1, got, want))

    def convert(self, name, data):
        self.write(name, data)
        out = self.path(name + ".VTD")
        run([self.render, "--from", self.path(name), out])
        design = self.read(name + ".VTD")
        if len(design) != 4061 or not design.startswith(SIGNATURE):
            raise Failure("%s: the converted file is no design file" % name)
        return design[57:4057]

    def case_convert(self):
        screen = every_byte_screen()
        for kind in ("ans", "bin"):
            name = "PIC." + kind.upper()
            self.export(screen, kind, name)
            got = self.convert(name, self.read(name))
            want = substituted(screen, ANSI_STAND_INS) if kind == "ans" else screen
            expect_screen(got, want, "converted " + name)
            self.write(name + ".bin", got)
            self.expect_same_picture(self.path(name + ".bin"), "bin", self.path(name), kind,
                                     "converted " + name)
        # ANSI art as other programs write it: cursor moves, saved places,
        # colours, reverse, LF-only line ends, a row that wraps at column 80.
        # (The aixterm bright codes 90-107, which ansilove ignores, and tabs,
        # which go to the next multiple of 8 as the DOS console puts them,
        # are left to the unit tests.)
        e = b"\x1b["
        art = (e + b"0mPlain text\r\n" + e + b"1;31mBright red" + e + b"0;44mon blue" + e
               + b"5;33;41mblink\r\nLF only\nnext line\n" + e + b"10;20HAt 10,20" + e
               + b"5CForward" + e + b"2ABack up" + e + b"4DLeft" + e + b"s" + e + b"15;1HSaved"
               + e + b"uRestored" + e + b"20;1H" + bytes(range(32, 127)) + e + b"0;32m" + e
               + b"22;75HWRAPPING PAST THE EDGE" + e + b"24;1H" + e + b"0;1;5;37;40mbright"
               + e + b"0m" + e + b"7mREVERSE" + e + b"0m" + e + b"25;1H" + e + b"Kthe end")
        self.write("RICH.ANS.bin", self.convert("RICH.ANS", art))
        self.expect_same_picture(self.path("RICH.ANS.bin"), "bin", self.path("RICH.ANS"), "ans",
                                 "converted RICH.ANS")
        # XBin, compressed: runs of 16 cells as they are, and runs of one
        # repeated pair followed by 15 cells as they are.
        xbin = bytearray(b"XBIN\x1a" + bytes([80, 0, 25, 0, 16, 0x04]))
        for start in range(0, len(screen), 32):
            chunk = screen[start:start + 32]
            if start // 32 % 2 == 0:
                xbin += bytes([15]) + chunk
            else:
                xbin += bytes([0xC0, chunk[0], chunk[1], 14]) + chunk[2:]
        got = self.convert("PIC.XB", bytes(xbin))
        expect_screen(got, screen, "converted PIC.XB")
        self.write("PIC.XB.bin", got)
        self.expect_same_picture(self.path("PIC.XB.bin"), "bin", self.path("PIC.XB"), "xb",
                                 "converted PIC.XB")
        # BSAVE of the colour text screen (ansilove reads no BSAVE files).
        bsave = b"\xfd\x00\xb8\x00\x00\xa0\x0f" + screen + b"\x1a"
        expect_screen(self.convert("PIC.BSV", bsave), screen, "converted PIC.BSV")

    # ---- the readers of the other formats, against ansilove's ----

    @staticmethod
    def font16():
        """A font of 16 lines in which every glyph differs: its code in
        the top lines, its complement in the bottom ones."""
        return bytes(b for code in range(256) for b in ([code] * 8 + [code ^ 0xFF] * 8))

    @staticmethod
    def ega_levels():
        rgb = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
        return rgb, bytes(((c >> shift) & 0xFF) >> 2 for c in rgb for shift in (16, 8, 0))

    def xbin16(self, name, screen):
        """The screen as an XBin in the 16-line font, for ansilove to draw."""
        _, levels = self.ega_levels()
        return self.write(name, b"XBIN\x1a" + bytes([80, 0, 25, 0, 16, 0x0B]) + levels
                          + self.font16() + screen)

    def expect_read_as_drawn(self, name, data, kind, want_kind="bin"):
        """The file converted, then drawn by ansilove as a BIN (or, for a
        file in its own font, an XBin in that font) beside the file itself."""
        got = self.convert(name, data)
        if want_kind == "bin":
            self.write(name + ".bin", got)
            self.expect_same_picture(self.path(name + ".bin"), "bin", self.path(name), kind,
                                     "converted " + name)
        else:
            self.xbin16(name + ".xb", got)
            self.expect_same_picture(self.path(name + ".xb"), "xb", self.path(name), kind,
                                     "converted " + name)
        return got

    def case_readers(self):
        screen = every_byte_screen()
        rgb, levels = self.ega_levels()
        # ArtWorx: its palette (the adapter's 64 colours, among which its
        # palette registers choose the 16 of the text), its font, the cells.
        # Entry bits 0 to 2 give blue, green and red two thirds, 3 to 5 a third.
        palette = bytes(42 * (entry >> bit & 1) + 21 * (entry >> (bit + 3) & 1)
                        for entry in range(64) for bit in (2, 1, 0))
        got = self.expect_read_as_drawn("PIC.ADF", b"\x01" + palette + self.font16() + screen,
                                        "adf", "xb")
        expect_screen(got, screen, "converted PIC.ADF")
        # iCE Draw: runs of one cell and cells as they are (a cell of
        # character 01h would read as a run: a run of one stands for it),
        # font and palette at the end.
        image = bytearray()
        for i in range(0, len(screen), 2):
            c, a = screen[i], screen[i + 1]
            if i // 2 % 7 == 0 or c == 1:
                image += bytes([1, 0, 1, 0, c, a])
            else:
                image += bytes([c, a])
        image = bytes([1, 0, 12, 0, 0xDB, 0x1E]) + image
        idf = b"\x041.4" + bytes([0, 0, 0, 0, 79, 0, 24, 0]) + image + self.font16() + levels
        self.expect_read_as_drawn("PIC.IDF", idf, "idf", "xb")
        # TundraDraw: every cell with both its colours, in 24 bits; the
        # command codes cannot be drawn, so they stand as other characters.
        drawable = bytearray(screen)
        for i in range(0, len(drawable), 2):
            if drawable[i] in (1, 2, 4, 6):
                drawable[i] = 0xB0
        tnd = bytearray(b"\x18TUNDRA24")
        for i in range(0, len(drawable), 2):
            fore, back = rgb[drawable[i + 1] & 15], rgb[drawable[i + 1] >> 4]
            tnd += bytes([6, drawable[i]]) + fore.to_bytes(4, "big") + back.to_bytes(4, "big")
        tnd += b"\x01" + (24).to_bytes(4, "big") + (5).to_bytes(4, "big") + b"\x06!" + bytes(8)
        drawable[(24 * 80 + 5) * 2:(24 * 80 + 5) * 2 + 2] = b"!\x00"
        # ansilove makes its picture as tall as the last row moved to: a
        # move below the screen keeps the last row in it.
        tnd += b"\x01" + (26).to_bytes(4, "big") + (0).to_bytes(4, "big") + b" "
        got = self.expect_read_as_drawn("PIC.TND", bytes(tnd), "tnd")
        expect_screen(got, bytes(drawable), "converted PIC.TND")
        # PCBoard: a clear screen, then every colour code over text on lines
        # ended CR LF, the characters that would act as controls left out.
        pcb = bytearray(b"@CLS@")
        for row in range(ROWS):
            for column in range(0, COLUMNS, 8):
                attr = (row * 10 + column // 8) % 256
                pcb += b"@X%02X" % attr
                for k in range(8):
                    c = 32 + (row * 80 + column + k) % 224
                    pcb.append(ord(".") if c == ord("@") else c)
            if row + 1 < ROWS:
                pcb += b"\r\n"
        self.expect_read_as_drawn("PIC.PCB", bytes(pcb), "pcb")

    def case_xbin(self):
        """The XBin export drawn by ansilove in the file's font: pixel for
        pixel vitrano-render's picture of the design (no blinking cells,
        which the picture shows steady and the XBin as iCE colours)."""
        screen = bytearray(every_byte_screen())
        for i in range(1, len(screen), 2):
            screen[i] &= 0x7F
        xb = self.export(bytes(screen), "xb", "PIC.XB")
        if xb[9] != 14 or xb[10] & 0x03 != 0x03:
            raise Failure("the XBin holds no 14-line font and palette")
        width, got = self.picture(self.path("PIC.XB"), "xb", 14)
        run([self.render, self.path("PIC.VTD"), self.path("design.png")])
        _, want = self.pixels(self.path("design.png"), 14, "vitrano-render drew the design")
        self.expect_same_cells(width, got, want, 14, "the XBin export")


def main():
    render, case = sys.argv[1], sys.argv[2]
    for tool in {"c": ["gcc", "g++"], "basic": ["pcbasic"], "terminal": []}.get(
            case, ["ansilove", "convert"]):
        if not shutil.which(tool):
            print("%s is missing: scripts/install-deps.sh installs it" % tool, file=sys.stderr)
            return 1
    work = tempfile.mkdtemp(prefix="vitrano-peers-")
    try:
        getattr(Peers(render, work), "case_" + case)()
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%s: the peer agrees" % case)
    return 0


if __name__ == "__main__":
    sys.exit(main())

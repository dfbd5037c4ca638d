#!/usr/bin/env python3
"""Writes the sample design the font sheet is drawn from: sample text, the
code page 437 characters beyond ASCII and the line drawing characters on
rows 1 to 5, and the names of the ten fonts on rows 8 to 17."""
import sys

ROWS, COLUMNS = 25, 80
SIGNATURE = b" Vitrano 1993, screen design file, v2.0. - "
NAMES = ["Computer", "Courior", "Helvetica", "Letter", "Old English", "OutLine",
         "Times Roman", "Script", "Super Script", "Standerd"]


def cp437(text):
    return text.encode("cp437")


cells = [[(0x20, 0x07)] * COLUMNS for _ in range(ROWS)]


def put(row, column, data, attr):
    for i, code in enumerate(data):
        if column + i < COLUMNS:
            cells[row][column + i] = (code, attr)


put(0, 1, cp437("The quick brown fox jumps over the lazy dog.  0123456789  (){}[]<>!?&@#$%*"), 0x0F)
put(1, 1, cp437("ABCDEFGHIJKLMNOPQRSTUVWXYZ  abcdefghijklmnopqrstuvwxyz  ;:,.'\"`~^_-+=/\\|"), 0x07)
put(2, 1, bytes(range(128, 176)) + bytes(range(224, 254)), 0x0E)
put(3, 1, bytes(range(1, 32)) + bytes([127]) + cp437("  ") + bytes(range(176, 200)), 0x0B)
put(4, 1, bytes(range(200, 224)) + cp437("  ") + bytes([254]) + cp437("  ") +
    cp437("\u2554\u2550\u2566\u2550\u2557 \u250c\u2500\u252c\u2500\u2510 \u2591\u2592\u2593\u2588 ") +
    cp437("Vitrano"), 0x0A)
for k, name in enumerate(NAMES, start=1):
    put(6 + k, 0, cp437(f" {k:2d}  {name} Font".ljust(COLUMNS)), 0x1E)

image = bytes([COLUMNS - 1, ROWS - 1]) + b"".join(bytes(cell) for row in cells for cell in row) + b"  "
name = b"FONTS.VTD".ljust(12)
open(sys.argv[1], "wb").write(SIGNATURE + name + image + b"\x00\x00")

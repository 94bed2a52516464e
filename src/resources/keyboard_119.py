#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws bitmap 119, the letter keyboard of the search dialog, as keyboard_119.xbm.

154 x 95 pixels, one bit per pixel: three rows of nine 17 x 25 keys with grid
lines at x = 0, 17, ..., 153 and y = 0, 25, 50, 75, and a rounded space bar
over x = 34..118 in the strip y = 75..94 below them. Keys are numbered from
the right (key = 9 x row + 9 - column); key k shows the Hebrew letter of the
keyboard table's byte k - 1, letter byte 0x61 + i being U+05D0 + i.

Each letter is rendered once, without anti-aliasing, from a Culmus face by
ImageMagick, and placed on a common baseline, centred in its key. Run it again
only to redraw the picture:
    python3 src/resources/keyboard_119.py [FONT_FILE] > src/resources/keyboard_119.xbm
"""
import subprocess
import sys

FONT = "/usr/share/fonts/truetype/culmus/MiriamCLM-Bold.ttf"
POINTS = 18  # pixels at ImageMagick's 72 dots per inch

WIDTH, HEIGHT = 154, 95
KEY_W, KEY_H = 17, 25
TABLE = b"abcdefghijlkmonqprsutwvxyz{"
SPACE_LEFT, SPACE_RIGHT, SPACE_TOP, SPACE_BOTTOM = 34, 118, 79, 90


def render(letter, font):
    """The letter as rows of 0/1 (1 = black), the face's full line height tall."""
    out = subprocess.run(
        ["convert", "-font", font, "-pointsize", str(POINTS), "+antialias", "-background", "white",
         "-fill", "black", "label:" + letter, "pbm:-"],
        check=True, capture_output=True).stdout
    # Binary PBM: "P4", width, height, then rows of bits, most significant first.
    fields = out.split(maxsplit=3)
    w, h, data = int(fields[1]), int(fields[2]), fields[3]
    stride = (w + 7) // 8
    return [[(data[y * stride + x // 8] >> (7 - x % 8)) & 1 for x in range(w)] for y in range(h)]


def main():
    font = sys.argv[1] if len(sys.argv) > 1 else FONT
    pixels = [[0] * WIDTH for _ in range(HEIGHT)]

    def dot(x, y):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            pixels[y][x] = 1

    for x in range(0, WIDTH, KEY_W):
        for y in range(0, 3 * KEY_H + 1):
            dot(x, y)
    for y in range(0, 3 * KEY_H + 1, KEY_H):
        for x in range(WIDTH):
            dot(x, y)

    glyphs = [render(chr(0x05D0 + code - 0x61), font) for code in TABLE]
    # One baseline for all: the rows that hold ink in any letter, centred in a key.
    inked = [y for g in glyphs for y, row in enumerate(g) if any(row)]
    top, bottom = min(inked), max(inked)
    if bottom - top + 1 > KEY_H - 1:
        sys.exit("the face is too tall for a key")
    for key in range(1, 28):
        row, column = (key - 1) // 9, 9 - (key - 1) % 9 - 1
        g = glyphs[key - 1]
        columns = [x for x in range(len(g[0])) if any(r[x] for r in g)]
        left, right = min(columns), max(columns)
        if right - left + 1 > KEY_W - 1:
            sys.exit("letter %d is too wide for a key" % key)
        x0 = column * KEY_W + 1 + (KEY_W - 1 - (right - left + 1)) // 2
        y0 = row * KEY_H + 1 + (KEY_H - 1 - (bottom - top + 1)) // 2
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                if g[y][x]:
                    dot(x0 + x - left, y0 + y - top)

    # The space bar: a rounded outline.
    for x in range(SPACE_LEFT + 2, SPACE_RIGHT - 1):
        dot(x, SPACE_TOP)
        dot(x, SPACE_BOTTOM)
    for y in range(SPACE_TOP + 2, SPACE_BOTTOM - 1):
        dot(SPACE_LEFT, y)
        dot(SPACE_RIGHT, y)
    for x, y in ((SPACE_LEFT + 1, SPACE_TOP + 1), (SPACE_RIGHT - 1, SPACE_TOP + 1),
                 (SPACE_LEFT + 1, SPACE_BOTTOM - 1), (SPACE_RIGHT - 1, SPACE_BOTTOM - 1)):
        dot(x, y)

    stride = (WIDTH + 7) // 8
    data = []
    for y in range(HEIGHT):
        for b in range(stride):
            byte = 0
            for i in range(8):
                x = b * 8 + i
                if x < WIDTH and pixels[y][x]:
                    byte |= 1 << i  # XBM: lowest bit leftmost
            data.append(byte)
    print("/* The search dialog's letter keyboard (154 x 95, monochrome), drawn by keyboard_119.py. */")
    print("#define Keyboard119_width %d" % WIDTH)
    print("#define Keyboard119_height %d" % HEIGHT)
    print("static const unsigned char Keyboard119_bits[] = {")
    for i in range(0, len(data), 16):
        print("  " + ", ".join("0x%02x" % v for v in data[i:i + 16]) + ",")
    print("};")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a screenshot of the Choose Section dialog shows of the tree.

usage: index_bands.py SHOT.png

Prints one line per band of inked rows in the view (the white area left of
the dialog's scroll bar and above its button row, both found in the picture):
"header" when the band has blue ink, else "leaf", then its top and bottom row,
the right edge of its text (the ink left of the icon and the gap before it)
and the right edge of all its ink (the icon's).
"""
import subprocess
import sys

WHITE = (255, 255, 255)


def main(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    magic, size, depth, pixels = raw.split(b"\n", 3)
    width, height = map(int, size.split())

    def rgb(x, y):
        i = 3 * (y * width + x)
        return pixels[i], pixels[i + 1], pixels[i + 2]

    def kind(x, y):
        r, g, b = rgb(x, y)
        if b > 150 and r < 110 and g < 110:
            return "blue"
        if r < 140 and g < 140 and b < 140:
            return "dark"
        return None

    # The view: white down its left edge to the button row, and white from
    # there to the scroll bar.
    bottom = 0
    while bottom < height and rgb(5, bottom) == WHITE:
        bottom += 1
    right = width
    while right > 0 and rgb(right - 1, bottom - 3) != WHITE:
        right -= 1

    def report(top, last, columns, blue):
        # From the right: the icon's columns, the gap, then the text's.
        x = max(columns)
        icon_right = x
        while x in columns:
            x -= 1
        while x >= 0 and x not in columns:
            x -= 1
        print("header" if blue else "leaf", top, last, x, icon_right)

    top = None
    columns = set()
    blue = False
    for y in range(bottom + 1):
        row = [kind(x, y) for x in range(right)] if y < bottom else []
        inked = [x for x, k in enumerate(row) if k]
        if inked:
            if top is None:
                top, columns, blue = y, set(), False
            last = y
            columns.update(inked)
            blue = blue or "blue" in row
        elif top is not None:
            report(top, last, columns, blue)
            top = None


if __name__ == "__main__":
    main(sys.argv[1])

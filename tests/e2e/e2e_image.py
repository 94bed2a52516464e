#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads the end-to-end tests' screenshots of the reader's window.

  e2e_image.py locate SHOT        the bar, the pane separator and the bar's
                                  buttons, as shell assignments:
                                  WIDTH HEIGHT BAR_TOP BAR_BOTTOM SEPARATOR
                                  BUTTONS ("left:right" per button, in order)
  e2e_image.py diffbox A B [L T R B]   the box around every pixel that differs
                                  (inside the box): "left top right bottom"
                                  (inclusive), or "none"
  e2e_image.py differs A B [L T R B]   exit 0 when a pixel differs (inside the box)

The bar is the widest band of rows mostly in the window colour (239, 239, 239);
the separator is the red row between the panes; a button is a run of columns
with ink in the bar, runs closer than four columns belonging to one button.
Screenshots are read through ImageMagick's convert as PPM.
"""
import subprocess
import sys

BAR = (239, 239, 239)
RED = (255, 0, 0)


def load(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields = []
    at = 0
    while len(fields) < 4:  # magic, width, height, maximum, each after whitespace
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height * 3]
    return width, height, pixels


def pixel(image, x, y):
    width, _, pixels = image
    i = (y * width + x) * 3
    return pixels[i], pixels[i + 1], pixels[i + 2]


def locate(path):
    image = load(path)
    width, height, _ = image
    bar_rows = [sum(pixel(image, x, y) == BAR for x in range(width)) * 100 >= 45 * width for y in range(height)]
    best = (0, -1, -1)
    y = 0
    while y < height:
        if bar_rows[y]:
            start = y
            while y < height and bar_rows[y]:
                y += 1
            if y - start > best[0]:
                best = (y - start, start, y - 1)
        else:
            y += 1
    _, bar_top, bar_bottom = best
    separator = next((y for y in range(height)
                      if sum(pixel(image, x, y) == RED for x in range(width)) * 100 >= 90 * width), -1)
    buttons = []
    if bar_top >= 0:
        ink = [any(sum(abs(c - b) for c, b in zip(pixel(image, x, y), BAR)) > 150
                   for y in range(bar_top, bar_bottom + 1)) for x in range(width)]
        x = 0
        while x < width:
            if not ink[x]:
                x += 1
                continue
            left = right = x
            while x < width and (ink[x] or any(ink[x:x + 4])):
                if ink[x]:
                    right = x
                x += 1
            buttons.append("%d:%d" % (left, right))
    print("WIDTH=%d HEIGHT=%d BAR_TOP=%d BAR_BOTTOM=%d SEPARATOR=%d BUTTONS='%s'"
          % (width, height, bar_top, bar_bottom, separator, " ".join(buttons)))


def diffbox(a_path, b_path, box=None):
    a, b = load(a_path), load(b_path)
    if a[:2] != b[:2]:
        return (0, 0, max(a[0], b[0]) - 1, max(a[1], b[1]) - 1)
    width, height, _ = a
    left, top, right, bottom = box if box else (0, 0, width - 1, height - 1)
    found = None
    for y in range(max(top, 0), min(bottom, height - 1) + 1):
        row_a = a[2][y * width * 3:(y + 1) * width * 3]
        row_b = b[2][y * width * 3:(y + 1) * width * 3]
        if row_a == row_b:
            continue
        for x in range(max(left, 0), min(right, width - 1) + 1):
            if row_a[x * 3:x * 3 + 3] != row_b[x * 3:x * 3 + 3]:
                found = (x, y, x, y) if not found else (min(found[0], x), min(found[1], y),
                                                        max(found[2], x), max(found[3], y))
    return found


def main(argv):
    if len(argv) == 3 and argv[1] == "locate":
        locate(argv[2])
        return 0
    if len(argv) in (4, 8) and argv[1] == "diffbox":
        box = diffbox(argv[2], argv[3], tuple(int(v) for v in argv[4:8]) if len(argv) == 8 else None)
        print("none" if not box else "%d %d %d %d" % box)
        return 0
    if len(argv) in (4, 8) and argv[1] == "differs":
        box = tuple(int(v) for v in argv[4:8]) if len(argv) == 8 else None
        return 0 if diffbox(argv[2], argv[3], box) else 1
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

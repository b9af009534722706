#!/usr/bin/env python3
"""Draws icon 101, the icon of .reg files in the shell, at 16x16 and
32x32 with an alpha channel: a white page with its top right corner
folded over and three coloured blocks on it, stacked like the registry's
keys."""
import os
from pngfile import png, rect

CLEAR = (0, 0, 0, 0)
INK = (0, 0, 0, 255)
GREY = (128, 128, 128, 255)
SILVER = (192, 192, 192, 255)
WHITE = (255, 255, 255, 255)
BLOCKS = [(48, 112, 176, 255), (64, 160, 64, 255), (200, 64, 48, 255)]


def blank(size):
    return [[CLEAR] * size for _ in range(size)]


def page(size):
    """The page: its left edge at a fifth of the side, the fold an
    eighth of the side deep at the top right."""
    image = blank(size)
    left, right, top, bottom = size // 8, size - 1 - size // 8, 0, size - 1
    fold = max(3, size // 4)
    for y in range(top, bottom + 1):
        cut = right - fold + (y - top) if y - top < fold else right
        rect(image, left, y, cut, y, WHITE)
        image[y][left] = INK
        image[y][cut] = INK
    rect(image, left, top, right - fold, top, INK)
    rect(image, left, bottom, right, bottom, INK)
    # The folded corner: a grey triangle under the diagonal.
    for i in range(fold):
        rect(image, right - fold, top + i, right - fold + i, top + i, SILVER)
        image[top + i][right - fold] = INK
    rect(image, right - fold, top + fold, right, top + fold, INK)
    return image, left, right


def blocks(image, left, size):
    """Three blocks, each indented below the one above, like a key tree."""
    side = max(2, size // 8)
    gap = 1 if size < 32 else 2
    y = size // 3
    for i, colour in enumerate(BLOCKS):
        x = left + 2 + i * (side // 2 + gap)
        rect(image, x, y, x + side, y + side, colour)
        rect(image, x, y + side, x + side, y + side, GREY)
        y += side + gap + 1


def icon(size):
    image, left, _ = page(size)
    blocks(image, left, size)
    return image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for size in (16, 32):
        with open(os.path.join(here, "reg-file-%d.png" % size), "wb") as f:
            f.write(png(icon(size), size, size))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws menubar-buttons.png: the nine 16x16 images of the dialog menu bar's
buttons side by side (Cancel, OK, then up, down, add, remove, left, right and
a dot), on the magenta key colour that the menu bar leaves undrawn."""
import os
from pngfile import png

SIZE = 16
COUNT = 9
KEY = (255, 0, 255)
INK = (0, 0, 0)
RED = (192, 32, 32)
GREEN = (24, 128, 48)


def blank():
    return [[KEY] * SIZE for _ in range(SIZE)]


def thick(image, x, y, colour, weight=2):
    for dy in range(weight):
        for dx in range(weight):
            if 0 <= x + dx < SIZE and 0 <= y + dy < SIZE:
                image[y + dy][x + dx] = colour


def line(image, x0, y0, x1, y1, colour, weight=2):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        thick(image, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour, weight)


def cancel():
    image = blank()
    line(image, 3, 3, 11, 11, RED)
    line(image, 11, 3, 3, 11, RED)
    return image


def ok():
    image = blank()
    line(image, 2, 8, 6, 12, GREEN)
    line(image, 6, 12, 13, 3, GREEN)
    return image


def triangle(direction):
    image = blank()
    for i in range(6):
        for j in range(-i, i + 1):
            x, y = 7 + j, 4 + i
            if direction == "down":
                y = 11 - i
            if direction in ("left", "right"):
                x, y = (4 + i if direction == "left" else 11 - i), 7 + j
            image[y][x] = INK
    return image


def plus(vertical=True):
    image = blank()
    line(image, 3, 7, 12, 7, INK)
    if vertical:
        line(image, 7, 3, 7, 12, INK)
    return image


def dot():
    image = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 9:
                image[y][x] = INK
    return image


def main():
    images = [cancel(), ok(), triangle("up"), triangle("down"), plus(), plus(False),
              triangle("left"), triangle("right"), dot()]
    assert len(images) == COUNT
    rows = [sum((image[y] for image in images), []) for y in range(SIZE)]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "menubar-buttons.png")
    with open(out, "wb") as f:
        f.write(png(rows, SIZE * COUNT, SIZE))


if __name__ == "__main__":
    main()

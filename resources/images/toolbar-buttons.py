#!/usr/bin/env python3
"""Draws toolbar-buttons.png: the main window's six 16x16 toolbar images
side by side (Cut, Copy, Paste, Delete, Refresh, Find), with an alpha
channel: pixels not drawn are fully transparent."""
import math
import os
from pngfile import png

SIZE = 16
CLEAR = (0, 0, 0, 0)
INK = (0, 0, 0, 255)
GRAY = (128, 128, 128, 255)
PAPER = (255, 255, 255, 255)
RED = (200, 32, 32, 255)
BLUE = (16, 64, 176, 255)
BROWN = (160, 112, 48, 255)
GLASS = (176, 216, 240, 255)


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def put(image, x, y, colour):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        image[y][x] = colour


def line(image, x0, y0, x1, y1, colour, weight=1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        for d in range(weight):
            put(image, x + d, y, colour)


def box(image, left, top, right, bottom, fill, edge=INK):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            border = x in (left, right) or y in (top, bottom)
            put(image, x, y, edge if border else fill)


def ring(image, cx, cy, radius, colour, fill=None):
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - cx, y - cy)
            if fill and d < radius - 0.5:
                put(image, x, y, fill)
            elif abs(d - radius) < 0.75:
                put(image, x, y, colour)


def cut():
    image = blank()
    line(image, 5, 1, 9, 9, INK)    # the blades cross below the middle
    line(image, 10, 1, 6, 9, INK)
    ring(image, 4, 12, 2.6, BLUE, PAPER)  # the handles
    ring(image, 11, 12, 2.6, BLUE, PAPER)
    return image


def copy():
    image = blank()
    box(image, 1, 1, 9, 11, PAPER)
    box(image, 6, 4, 14, 14, PAPER)
    for y in (7, 9, 11):
        line(image, 8, y, 12, y, GRAY)
    return image


def paste():
    image = blank()
    box(image, 1, 2, 11, 14, BROWN)
    box(image, 4, 1, 8, 3, GRAY)    # the clip
    box(image, 7, 6, 14, 15, PAPER)
    for y in (9, 11, 13):
        line(image, 9, y, 12, y, GRAY)
    return image


def delete():
    image = blank()
    line(image, 3, 3, 12, 12, RED, 2)
    line(image, 12, 3, 3, 12, RED, 2)
    return image


def refresh():
    image = blank()
    for step in range(0, 300, 4):  # an open circle with an arrow head at its end
        angle = math.radians(step - 60)
        put(image, round(7.5 + 5.5 * math.cos(angle)), round(7.5 + 5.5 * math.sin(angle)), BLUE)
        put(image, round(7.5 + 4.5 * math.cos(angle)), round(7.5 + 4.5 * math.sin(angle)), BLUE)
    end = math.radians(240)
    tip_x, tip_y = round(7.5 + 5 * math.cos(end)), round(7.5 + 5 * math.sin(end))
    for d in range(4):
        line(image, tip_x - 3 + d, tip_y - d, tip_x + 1, tip_y - d, BLUE)
    return image


def find():
    image = blank()
    ring(image, 6, 6, 4.5, INK, GLASS)
    line(image, 9, 9, 14, 14, INK, 2)
    return image


def main():
    images = [cut(), copy(), paste(), delete(), refresh(), find()]
    rows = [sum((image[y] for image in images), []) for y in range(SIZE)]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "toolbar-buttons.png")
    with open(out, "wb") as f:
        f.write(png(rows, SIZE * len(images), SIZE))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the images of the About sheet: the program's icon (32x32 and
16x16), the 32x32 icons of the memory and battery pages (a memory chip, a
storage card, a battery), and the gauge bitmap, 35 columns of 64-pixel
vertical gradients, one colour family a column."""
import os
from pngfile import frame, png, rect

CLEAR = (0, 0, 0, 0)
INK = (0, 0, 0, 255)
GREY = (128, 128, 128, 255)
SILVER = (192, 192, 192, 255)
WHITE = (255, 255, 255, 255)
GOLD = (216, 176, 48, 255)
CHIP = (40, 40, 48, 255)
CARD = (48, 96, 176, 255)
LABEL = (232, 232, 240, 255)
CELL = (64, 176, 72, 255)
SCREEN = (48, 112, 176, 255)
FOLDER = (240, 200, 64, 255)


def blank(size):
    return [[CLEAR] * size for _ in range(size)]


def program(size):
    """A handheld device whose screen shows a small tree of keys."""
    image = blank(size)
    s = size / 32
    def r(v):
        return int(round(v * s))
    rect(image, r(6), 0, r(25), size - 1, SILVER)
    frame(image, r(6), 0, r(25), size - 1, INK)
    rect(image, r(9), r(3), r(22), r(20), WHITE)
    frame(image, r(9), r(3), r(22), r(20), GREY)
    # The tree: a key and two subkeys joined by lines.
    rect(image, r(11), r(5), r(14), r(7), FOLDER)
    rect(image, r(12), r(8), r(12), r(17), GREY)
    for y in (r(11), r(16)):
        rect(image, r(12), y, r(15), y, GREY)
        rect(image, r(16), y - r(1), r(19), y + r(1), FOLDER)
    rect(image, r(11), r(24), r(20), r(27), GREY)
    return image


def memory():
    """A memory chip with gold pins on both sides."""
    image = blank(32)
    for y in range(6, 27, 4):
        rect(image, 3, y, 8, y + 1, GOLD)
        rect(image, 23, y, 28, y + 1, GOLD)
    rect(image, 8, 3, 23, 28, CHIP)
    frame(image, 8, 3, 23, 28, INK)
    rect(image, 11, 5, 13, 7, GREY)
    return image


def card():
    """A storage card with a cut corner, a label and gold contacts."""
    image = blank(32)
    rect(image, 6, 2, 25, 29, CARD)
    for i in range(6):
        rect(image, 20 + i, 2, 25, 2 + i, CLEAR)
        image[2 + i][19 + i] = INK
    rect(image, 6, 2, 19, 2, INK)
    rect(image, 25, 8, 25, 29, INK)
    rect(image, 6, 2, 6, 29, INK)
    rect(image, 6, 29, 25, 29, INK)
    rect(image, 9, 8, 22, 18, LABEL)
    for x in range(9, 23, 3):
        rect(image, x, 23, x + 1, 27, GOLD)
    return image


def battery():
    """A battery lying on its side, two thirds charged."""
    image = blank(32)
    rect(image, 2, 9, 27, 23, WHITE)
    frame(image, 2, 9, 27, 23, INK)
    frame(image, 3, 10, 26, 22, INK)
    rect(image, 28, 13, 30, 19, INK)
    rect(image, 5, 12, 19, 20, CELL)
    return image


# The gauge's colour families: (dark top row, body, light bottom row).
FAMILIES = [
    ((12, 32, 130), (40, 96, 232), (150, 182, 246)),    # 0 blue
    ((16, 100, 20), (52, 190, 60), (160, 230, 162)),    # 1 green
    ((128, 118, 10), (240, 220, 40), (250, 240, 160)),  # 2 yellow
    ((140, 70, 10), (246, 140, 30), (250, 202, 150)),   # 3 orange
    ((130, 16, 12), (241, 52, 34), (241, 149, 150)),    # 4 red
    ((80, 20, 110), (160, 60, 210), (212, 170, 240)),   # 5 purple
    ((48, 48, 48), (112, 112, 112), (168, 168, 168)),   # 6 dark grey
    ((96, 96, 96), (176, 176, 176), (200, 200, 200)),   # 7 grey
    ((141, 141, 141), (239, 239, 239), (217, 217, 217)),  # 8 light grey: the empty gauge
]
PLAIN = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255),
         (255, 0, 255), (128, 0, 0), (0, 128, 0), (0, 0, 128), (128, 128, 0), (0, 128, 128), (128, 0, 128),
         (64, 64, 64), (96, 96, 96), (160, 160, 160), (224, 224, 224), (255, 128, 0), (128, 255, 0),
         (0, 255, 128), (0, 128, 255), (128, 0, 255), (255, 0, 128), (255, 192, 192), (192, 255, 192)]
HEIGHT = 64


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def gradient(dark, body, light):
    """Row 0 dark; a bright band near the top fading into the body by row
    16; the body down to row 32; lighter towards the bottom row."""
    bright = mix(body, (255, 255, 255), 0.55)
    column = [dark]
    for y in range(1, 17):
        column.append(mix(bright, body, (y - 1) / 15) if y > 3 else mix(body, bright, y / 3))
    for y in range(17, 33):
        column.append(body)
    for y in range(33, HEIGHT):
        column.append(mix(body, light, (y - 32) / (HEIGHT - 1 - 32)))
    return column


def gauge():
    columns = [gradient(*f) for f in FAMILIES] + [[c] * HEIGHT for c in PLAIN]
    return [[columns[x][y] for x in range(len(columns))] for y in range(HEIGHT)], len(columns)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    def write(name, rows, width, height):
        with open(os.path.join(here, name), "wb") as f:
            f.write(png(rows, width, height))
    write("program-32.png", program(32), 32, 32)
    write("program-16.png", program(16), 16, 16)
    write("about-memory-32.png", memory(), 32, 32)
    write("about-card-32.png", card(), 32, 32)
    write("about-battery-32.png", battery(), 32, 32)
    rows, width = gauge()
    write("gauge.png", rows, width, HEIGHT)


if __name__ == "__main__":
    main()

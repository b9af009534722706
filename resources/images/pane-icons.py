#!/usr/bin/env python3
"""Draws the 16x16 icons of the two panes, one PNG each with an alpha
channel: the handheld device, the closed and the open folder of the key
tree, and the text (ab), multi-string (m) and binary (0110) value icons of
the value list."""
import os
from pngfile import frame, png, rect

SIZE = 16
CLEAR = (0, 0, 0, 0)
INK = (0, 0, 0, 255)
GREY = (128, 128, 128, 255)
SILVER = (192, 192, 192, 255)
WHITE = (255, 255, 255, 255)
SCREEN = (48, 112, 176, 255)
FOLDER = (240, 200, 64, 255)
FOLDER_DARK = (176, 136, 24, 255)
TEXT_RED = (176, 24, 24, 255)
BIN_BLUE = (24, 64, 160, 255)


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def device():
    image = blank()
    rect(image, 3, 0, 12, 15, SILVER)
    frame(image, 3, 0, 12, 15, INK)
    rect(image, 5, 2, 10, 9, SCREEN)
    frame(image, 5, 2, 10, 9, GREY)
    for x in (5, 7, 9):
        rect(image, x, 11, x + 1, 12, GREY)
    rect(image, 7, 14, 8, 14, GREY)
    return image


def folder(opened):
    image = blank()
    # The tab and the back of the folder.
    rect(image, 1, 3, 6, 4, FOLDER_DARK)
    rect(image, 1, 4, 14, 13, FOLDER_DARK if opened else FOLDER)
    frame(image, 1, 4, 14, 13, INK)
    frame(image, 1, 3, 6, 4, INK)
    if opened:
        # The front leaf, tilted open towards the viewer.
        for i, y in enumerate(range(7, 14)):
            left = 3 - (i + 1) // 3
            rect(image, max(left, 0) + 1, y, 15 - (i + 1) // 3, y, FOLDER)
            image[y][max(left, 0)] = INK
            image[y][15 - (i + 1) // 3] = INK
        rect(image, 3, 7, 15, 7, INK)
        rect(image, 1, 13, 13, 13, INK)
    return image


# Glyphs of a small bitmap font, two to five pixels wide and six high.
GLYPHS = {
    "a": ["....", ".##.", "...#", ".###", "#..#", ".###"],
    "b": ["#...", "#...", "###.", "#..#", "#..#", "###."],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#"],
    "0": [".#.", "#.#", "#.#", "#.#", "#.#", ".#."],
    "1": [".#", "##", ".#", ".#", ".#", ".#"],
}


def text(image, x, y, word, colour, gap=1):
    for letter in word:
        glyph = GLYPHS[letter]
        for dy, row in enumerate(glyph):
            for dx, cell in enumerate(row):
                if cell == "#":
                    image[y + dy][x + dx] = colour
        x += len(glyph[0]) + gap


def value_card(x, word, colour):
    """A white card with a grey edge and the word on it: a value icon."""
    image = blank()
    rect(image, 0, 2, 15, 13, WHITE)
    frame(image, 0, 2, 15, 13, GREY)
    text(image, x, 5, word, colour)
    return image


def main():
    icons = {
        "device-16.png": device(),
        "folder-closed-16.png": folder(False),
        "folder-open-16.png": folder(True),
        "value-text-16.png": value_card(3, "ab", TEXT_RED),
        "value-multi-16.png": value_card(5, "m", TEXT_RED),
        "value-binary-16.png": value_card(2, "0110", BIN_BLUE),
    }
    here = os.path.dirname(os.path.abspath(__file__))
    for name, image in icons.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(png(image, SIZE, SIZE))


if __name__ == "__main__":
    main()

"""Writes rows of pixels as a PNG file's bytes, and draws the filled and
outlined rectangles the image scripts share."""
import struct
import zlib


def png(rows, width, height):
    """rows: lists of RGB or RGBA tuples, all of one kind."""
    channels = len(rows[0][0])
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if channels == 4 else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def rect(image, x0, y0, x1, y1, colour):
    """Fills the rectangle, both corners included."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            image[y][x] = colour


def frame(image, x0, y0, x1, y1, colour):
    """The rectangle's one-pixel outline, both corners included."""
    for x in range(x0, x1 + 1):
        image[y0][x] = colour
        image[y1][x] = colour
    for y in range(y0, y1 + 1):
        image[y][x0] = colour
        image[y][x1] = colour

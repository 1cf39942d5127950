#!/usr/bin/env python3
"""Draws the program icon, an open book under a magnifying glass, and writes it
as a Windows .ico: one 32 x 32 image, 4 bits per pixel in the standard
16-colour palette, with its 1-bit transparency mask.

Usage: make_icon.py OUTPUT.ico
"""
import math
import struct
import sys

SIZE = 32

# The standard 16-colour palette as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, DARK_RED, NAVY, SILVER, GRAY, CYAN, WHITE = 0, 1, 4, 7, 8, 14, 15
CLEAR = None  # transparent: mask bit set, colour 0

LENS_X, LENS_Y, LENS_R = 19.5, 13.5, 6.0


def pixel(x, y):
    """The colour of pixel (x, y), y counted from the top; CLEAR outside the picture."""
    # Handle of the glass, from the rim down to the lower right corner.
    hx, hy = x - LENS_X, y - LENS_Y
    along = (hx + hy) / math.sqrt(2)
    across = (hx - hy) / math.sqrt(2)
    if LENS_R + 0.5 <= along <= LENS_R + 7.5 and abs(across) <= 1.3:
        return BLACK
    r = math.hypot(hx, hy)
    if LENS_R - 0.5 <= r <= LENS_R + 1.0:
        return BLACK

    # The open book: a dark red cover, two white pages with lines of text.
    in_pages = 3 <= x <= 28 and 7 <= y <= 26
    in_cover = 2 <= x <= 29 and 9 <= y <= 28
    colour = CLEAR
    if in_cover:
        colour = DARK_RED
    if in_pages:
        colour = WHITE
        if x in (15, 16):
            colour = GRAY
        elif y in (10, 13, 16, 19, 22) and (5 <= x <= 13 or 18 <= x <= 26):
            colour = GRAY
        elif y == 26 or x in (3, 28):
            colour = SILVER
    # Seen through the lens, the page turns cyan and its text sharpens.
    if r < LENS_R - 0.5 and colour is not CLEAR:
        colour = {WHITE: CYAN, GRAY: NAVY, SILVER: CYAN}.get(colour, colour)
    elif r < LENS_R - 0.5:
        colour = CYAN
    return colour


def icon_bytes():
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bitmaps are stored bottom-up
        for x in range(0, SIZE, 2):
            hi, lo = (0 if c is CLEAR else c for c in row[x:x + 2])
            xor.append(hi << 4 | lo)
        bits = 0
        for c in row:
            bits = bits << 1 | (c is CLEAR)
        mask += bits.to_bytes(SIZE // 8, "big")
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    # The header's height counts the colour bitmap and the mask together.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(xor) + len(mask),
                         0, 0, 16, 0)
    image = header + palette + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as out:
        out.write(icon_bytes())


if __name__ == "__main__":
    main()

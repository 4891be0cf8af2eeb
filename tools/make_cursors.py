#!/usr/bin/env python3
"""Draws the program's two cursors and writes them as .cur files:
mark.cur, the wheel-mode mark (32x32, 32-bit with alpha, a blue disc with a
white rim and a white four-way arrow), and none.cur, a blank monochrome
cursor (32x32, every pixel transparent). Both have their hot spot at (15, 15).
Standard library only; the output is committed in src/resources/."""
import os
import struct
import sys

SIZE = 32
HOT = 15


def mark_pixel(x, y):
    # Offsets from the hot spot pixel's centre, in pixels.
    u, v = x - HOT, y - HOT
    r = (u * u + v * v) ** 0.5
    if r > 14.6:
        return (0, 0, 0, 0)
    if r > 12.6:
        return (255, 255, 255, 255)  # rim
    au, av = abs(u), abs(v)
    for a, b in ((au, av), (av, au)):
        if b <= 1.0 and a <= 8.0:  # shaft
            return (255, 255, 255, 255)
        if 6.0 <= a <= 11.0 and b <= (11.0 - a) * 0.9:  # arrow head
            return (255, 255, 255, 255)
    return (40, 110, 220, 255)


def mask_rows(transparent):
    stride = ((SIZE + 31) // 32) * 4
    out = b""
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        bits = bytearray(stride)
        for x in range(SIZE):
            if transparent(x, y):
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bytes(bits)
    return out


def mark_image():
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b""
    for y in range(SIZE - 1, -1, -1):
        for x in range(SIZE):
            r, g, b, a = mark_pixel(x, y)
            pixels += bytes((b, g, r, a))
    return header + pixels + mask_rows(lambda x, y: mark_pixel(x, y)[3] == 0), 0


def none_image():
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    xor = bytes(((SIZE + 31) // 32) * 4 * SIZE)  # all zeros
    return header + palette + xor + mask_rows(lambda x, y: True), 2


def cur_file(image_and_colours):
    image, colours = image_and_colours
    out = struct.pack("<HHH", 0, 2, 1)
    out += struct.pack("<BBBBHHII", SIZE, SIZE, colours, 0, HOT, HOT, len(image), 6 + 16)
    return out + image


def main(folder):
    for name, image in (("mark.cur", mark_image()), ("none.cur", none_image())):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(cur_file(image))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src", "resources"))

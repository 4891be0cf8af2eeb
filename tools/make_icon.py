#!/usr/bin/env python3
"""Draws the application icon (a blue disc with a white four-way arrow) and
writes it as a 32-bit .ico with 16, 32 and 48 pixel images. Standard library
only; the output is committed as src/resources/movaly.ico."""
import struct
import sys


def pixel(x, y, size):
    # Coordinates in a 0..1 square, sampled at the pixel centre.
    u = (x + 0.5) / size - 0.5
    v = (y + 0.5) / size - 0.5
    r = (u * u + v * v) ** 0.5
    if r > 0.48:
        return (0, 0, 0, 0)
    if r > 0.42:
        return (255, 255, 255, 255)  # rim
    au, av = abs(u), abs(v)
    shaft = 0.045
    # Arms of the cross with a triangular head at each end.
    for a, b in ((au, av), (av, au)):
        if b <= shaft and a <= 0.26:
            return (255, 255, 255, 255)
        if 0.22 <= a <= 0.36 and b <= (0.36 - a) * 0.9:
            return (255, 255, 255, 255)
    return (40, 110, 220, 255)


def image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        row = b""
        for x in range(size):
            r, g, b, a = pixel(x, y, size)
            row += bytes((b, g, r, a))
        rows.append(row)
    mask_stride = ((size + 31) // 32) * 4
    mask = b""
    for y in range(size - 1, -1, -1):
        bits = bytearray(mask_stride)
        for x in range(size):
            if pixel(x, y, size)[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + b"".join(rows) + mask


def main(path):
    sizes = (16, 32, 48)
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "src/resources/movaly.ico")

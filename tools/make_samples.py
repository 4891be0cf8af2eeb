#!/usr/bin/env python3
"""Draws the sample pictures that ship beside Movaly.exe and writes them into
OUT_DIR (default: the current folder):

  BigCursor/  pictures for the big cursor:
    ArrowYellow.4.4.png           a single picture (the settings window reads
                                  the hot spot 4,4 from the name)
    BigSet.NN.X.Y.png             a numbered set, one picture per cursor kind
                                  NN = 01..14, X,Y = that picture's hot spot
    BigGif.N.X.Y.gif              a GIF set, one animated picture per
                                  reversal status N = 1..4 (normal, mirrored,
                                  flipped, both)
  ImeCursor/  cursor files used while Japanese input is on:
    ImeOrangeNN.cur               NN = 01..14, one per cursor kind

Every shape is our own drawing: polygons and strokes on a 32-unit grid,
filled by scan lines at several samples per pixel, with a black outline.
Big-cursor pictures are opaque with a magenta background, the colour the
big cursor keys out (the bottom-right pixel's); the cursor files carry an
alpha channel. Standard library only; the same input gives the same bytes.
"""
import math
import os
import struct
import sys
import zlib

KEY = (255, 0, 255)          # transparent colour of the big-cursor pictures
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
SAMPLES = 4                  # samples per pixel along each axis
OUTLINE = 1.0                # outline width in grid units

# ---------------------------------------------------------------- geometry


def circle(cx, cy, r, n=24):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def stroke(points, width, closed=False):
    """A thick polyline with round joins and caps, as polygons."""
    out = []
    pts = list(points) + ([points[0]] if closed else [])
    h = width / 2
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        dx, dy = x1 - x0, y1 - y0
        d = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / d * h, dx / d * h
        out.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    for x, y in pts:
        out.append(circle(x, y, h, 16))
    return out


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def arc(cx, cy, r, a0, a1, n=12):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def rotate(polys, degrees, cx=16.0, cy=16.0):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return [[(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in p] for p in polys]


def shift(polys, dx, dy):
    return [[(x + dx, y + dy) for x, y in p] for p in polys]

# ---------------------------------------------------------------- shapes
# Each cursor kind: its hot spot in grid units, and layers of (polygons,
# colour) drawn in order. The outline surrounds every layer whose colour is
# None (the body colour chosen by the caller); "detail" layers are drawn on
# top without an outline.

ARROW = [(2, 2), (2, 24), (7.5, 18.8), (11.5, 27.5), (15, 26), (11, 17.5), (18.5, 17.5)]


def double_arrow():
    return [rect(14.4, 8, 17.6, 24), [(16, 1.5), (23, 9.5), (9, 9.5)], [(16, 30.5), (9, 22.5), (23, 22.5)]]


def hourglass(x0, y0, x1, y1):
    """Frame of an hourglass in the box; returns (body, sand)."""
    w, h = x1 - x0, y1 - y0
    bar = h * 0.1
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    inset = w * 0.1
    body = [rect(x0, y0, x1, y0 + bar), rect(x0, y1 - bar, x1, y1),
            [(x0 + inset, y0 + bar), (x1 - inset, y0 + bar), (mx + w * 0.08, my), (x1 - inset, y1 - bar),
             (x0 + inset, y1 - bar), (mx - w * 0.08, my)]]
    sand = [[(x0 + inset * 2.2, y0 + bar + h * 0.06), (x1 - inset * 2.2, y0 + bar + h * 0.06), (mx, my - h * 0.04)],
            [(mx, my + h * 0.12), (x1 - inset * 1.8, y1 - bar - h * 0.03), (x0 + inset * 1.8, y1 - bar - h * 0.03)]]
    return body, sand


def hand():
    body = (stroke([(11.5, 4), (11.5, 17)], 4.2) + stroke([(15.4, 12.5), (15.4, 18)], 3.6)
            + stroke([(18.8, 13.5), (18.8, 19)], 3.4) + stroke([(22, 15), (22, 20)], 3.2)
            + [[(9.4, 16), (23.6, 16), (23.6, 23.5), (20.5, 29.5), (12.5, 29.5), (9.4, 24.5)]]
            + stroke([(9.8, 22.5), (5.5, 18)], 3.6))
    detail = (stroke([(13.6, 15.5), (13.6, 19)], 0.5) + stroke([(17.1, 15.5), (17.1, 19.5)], 0.5)
              + stroke([(20.4, 16.5), (20.4, 20)], 0.5))
    return body, detail


def kinds():
    """The 14 cursor kinds in the program's order: (name, hot spot, body, details)."""
    glass_body, glass_sand = hourglass(8, 3, 24, 29)
    small_body, small_sand = hourglass(19.5, 15.5, 29.5, 30)
    question = stroke(arc(24, 7.5, 3.6, 180, 415), 2.4) + stroke([(25.5, 10.8), (24, 12.2), (24, 14.2)], 2.4)
    question_dot = [circle(24, 17.8, 1.5)]
    ns = double_arrow()
    four_way = ([rect(14.6, 7, 17.4, 25), rect(7, 14.6, 25, 17.4)] + [[(16, 1.5), (21.5, 7.5), (10.5, 7.5)]]
                + [[(16, 30.5), (10.5, 24.5), (21.5, 24.5)]] + [[(1.5, 16), (7.5, 10.5), (7.5, 21.5)]]
                + [[(30.5, 16), (24.5, 21.5), (24.5, 10.5)]])
    hand_body, hand_detail = hand()
    ring = stroke(circle(16, 16, 9.5, 32), 3.4, closed=True) + stroke([(9.3, 22.7), (22.7, 9.3)], 3.4)
    ibeam = (stroke([(16, 6), (16, 26)], 2.4) + stroke([(11.5, 4.2), (13.8, 4.2), (16, 6), (18.2, 4.2), (20.5, 4.2)], 2.2)
             + stroke([(11.5, 27.8), (13.8, 27.8), (16, 26), (18.2, 27.8), (20.5, 27.8)], 2.2))
    sand = (230, 180, 40)
    red = (225, 40, 40)
    return [
        ("arrow", (1.4, 1.4), [ARROW], []),
        ("help", (1.4, 1.4), [ARROW] + question + question_dot, []),
        ("appstarting", (1.4, 1.4), [ARROW] + small_body, [(small_sand, sand)]),
        ("wait", (16, 16), glass_body, [(glass_sand, sand)]),
        ("cross", (16, 16), stroke([(16, 3), (16, 29)], 2.4) + stroke([(3, 16), (29, 16)], 2.4), []),
        ("ibeam", (16, 16), ibeam, []),
        ("no", (16, 16), ring, [(ring, red)]),
        ("sizens", (16, 16), ns, []),
        ("sizewe", (16, 16), rotate(ns, 90), []),
        ("sizenwse", (16, 16), rotate(ns, -45), []),
        ("sizenesw", (16, 16), rotate(ns, 45), []),
        ("sizeall", (16, 16), four_way, []),
        ("uparrow", (16, 1.4), [[(16, 1.5), (24, 10.5), (18, 10.5), (18, 30), (14, 30), (14, 10.5), (8, 10.5)]], []),
        ("hand", (11.5, 1.6), hand_body, [(hand_detail, BLACK)]),
    ]

# ---------------------------------------------------------------- raster


class Raster:
    """A grid of samples holding palette indexes (0 = background)."""

    def __init__(self, size, scale):
        self.size = size
        self.n = size * SAMPLES
        self.unit = scale * SAMPLES          # samples per grid unit
        self.cells = bytearray(self.n * self.n)
        self.palette = [None]

    def colour(self, c):
        if c not in self.palette:
            self.palette.append(c)
        return self.palette.index(c)

    def fill(self, polys, colour, dx=0.0, dy=0.0):
        v = self.colour(colour)
        n, u = self.n, self.unit
        for poly in polys:
            pts = [((x + dx) * u, (y + dy) * u) for x, y in poly]
            edges = list(zip(pts, pts[1:] + pts[:1]))
            ys = [p[1] for p in pts]
            top, bottom = max(0, int(min(ys))), min(n - 1, int(max(ys)) + 1)
            for row in range(top, bottom + 1):
                yc = row + 0.5
                xs = sorted(x0 + (yc - y0) * (x1 - x0) / (y1 - y0)
                            for (x0, y0), (x1, y1) in edges if (y0 <= yc < y1) or (y1 <= yc < y0))
                base = row * n
                for a, b in zip(xs[::2], xs[1::2]):
                    lo, hi = max(0, math.ceil(a - 0.5)), min(n, math.ceil(b - 0.5))
                    if hi > lo:
                        self.cells[base + lo:base + hi] = bytes((v,)) * (hi - lo)

    def outline(self, polys, width):
        for i in range(16):
            a = 2 * math.pi * i / 16
            self.fill(polys, BLACK, width * math.cos(a), width * math.sin(a))

    def pixels(self):
        """Per pixel: (coverage 0..1, mean colour of the covered samples)."""
        s, n = SAMPLES, self.n
        out = []
        for py in range(self.size):
            row = []
            for px in range(self.size):
                counts = {}
                for sy in range(py * s, py * s + s):
                    base = sy * n + px * s
                    for v in self.cells[base:base + s]:
                        counts[v] = counts.get(v, 0) + 1
                covered = s * s - counts.get(0, 0)
                if covered:
                    r = g = b = 0
                    for v, c in counts.items():
                        if v:
                            col = self.palette[v]
                            r, g, b = r + col[0] * c, g + col[1] * c, b + col[2] * c
                    mean = (round(r / covered), round(g / covered), round(b / covered))
                else:
                    mean = KEY
                row.append((covered / (s * s), mean))
            out.append(row)
        return out


def draw(kind, size, body_colour):
    """Draws one cursor kind at size × size pixels; returns (pixels, hot spot in pixels)."""
    _, hot, body, details = kind
    scale = size / 32.0
    r = Raster(size, scale)
    r.outline(body, OUTLINE)
    for p in body:
        r.fill([p], body_colour)
    for polys, colour in details:
        r.fill(polys, colour)
    hx = min(size - 1, int(hot[0] * scale))
    hy = min(size - 1, int(hot[1] * scale))
    return r.pixels(), (hx, hy)

# ---------------------------------------------------------------- transforms


def mirror(px):
    return [list(reversed(row)) for row in px]


def flip(px):
    return list(reversed(px))

# ---------------------------------------------------------------- writers


def png(px):
    """An opaque RGB PNG: covered half a pixel or more takes the mean colour, the rest the key colour."""
    raw = bytearray()
    for row in px:
        raw.append(0)
        for cover, mean in row:
            raw.extend(mean if cover >= 0.5 else KEY)
    h, w = len(px), len(px[0])

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def lzw(indexes, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    bits = bitlen = 0
    out = bytearray()

    def emit(code, size):
        nonlocal bits, bitlen
        bits |= code << bitlen
        bitlen += size
        while bitlen >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            bitlen -= 8

    def reset():
        return {(i,): i for i in range(clear)}, end + 1, min_size + 1
    table, nxt, size = reset()
    emit(clear, size)
    w = ()
    for k in indexes:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        emit(table[w], size)
        if nxt < 4096:
            table[wk] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table, nxt, size = reset()
        w = (k,)
    if w:
        emit(table[w], size)
    emit(end, size)
    if bitlen:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(frames, delay_cs):
    """An animated GIF that loops; frames are rows of RGB colours sharing one palette."""
    palette = []
    for f in frames:
        for row in f:
            for c in row:
                if c not in palette:
                    palette.append(c)
    assert len(palette) <= 256
    bits = max(1, (len(palette) - 1).bit_length())
    table = b"".join(bytes(c) for c in palette) + bytes(3 * ((1 << bits) - len(palette)))
    h, w = len(frames[0]), len(frames[0][0])
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0x80 | 0x70 | (bits - 1), 0, 0) + table)
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    min_size = max(2, bits)
    for f in frames:
        out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x04, delay_cs, 0, 0)
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        data = lzw([palette.index(c) for row in f for c in row], min_size)
        out.append(min_size)
        for i in range(0, len(data), 255):
            out.append(len(data[i:i + 255]))
            out += data[i:i + 255]
        out.append(0)
    out.append(0x3B)
    return bytes(out)


def cur(px, hot):
    """A 32-bit cursor file with an alpha channel."""
    size = len(px)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(px):                      # bottom-up
        for cover, mean in row:
            a = round(cover * 255)
            colour.extend((mean[2], mean[1], mean[0], a) if a else (0, 0, 0, 0))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(px):
        bits = bytearray(stride)
        for x, (cover, _) in enumerate(row):
            if round(cover * 255) == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    image = header + bytes(colour) + bytes(mask)
    return (struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, hot[0], hot[1], len(image), 22)
            + image)

# ---------------------------------------------------------------- the samples


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(out):
    big = os.path.join(out, "BigCursor")
    ime = os.path.join(out, "ImeCursor")
    all_kinds = kinds()

    # A single picture: a yellow arrow, 128 pixels.
    px, (hx, hy) = draw(all_kinds[0], 128, (255, 214, 0))
    write(os.path.join(big, "ArrowYellow.%d.%d.png" % (hx, hy)), png(px))

    # A numbered set: every kind in white, 96 pixels.
    for i, kind in enumerate(all_kinds):
        px, (hx, hy) = draw(kind, 96, WHITE)
        write(os.path.join(big, "BigSet.%02d.%d.%d.png" % (i + 1, hx, hy)), png(px))

    # A GIF set: the arrow whose colour changes, drawn for each reversal
    # status (1 normal, 2 mirrored, 3 flipped, 4 both) with its own hot spot.
    size = 96
    colours = [(255, 90, 90), (255, 170, 0), (80, 200, 80), (80, 150, 255)]
    frames = []
    for c in colours:
        px, hot = draw(all_kinds[0], size, c)
        frames.append([[mean if cover >= 0.5 else KEY for cover, mean in row] for row in px])
    # One palette for all: round the mixed edge colours to the nearest drawn one.
    base = [KEY, BLACK] + colours
    def near(c):
        return min(base, key=lambda b: sum((p - q) ** 2 for p, q in zip(b, c)))
    frames = [[[near(c) for c in row] for row in f] for f in frames]
    hx, hy = hot
    for status, (fx, fy) in enumerate(((False, False), (True, False), (False, True), (True, True))):
        fr = frames
        if fx:
            fr = [mirror(f) for f in fr]
        if fy:
            fr = [flip(f) for f in fr]
        x = size - 1 - hx if fx else hx
        y = size - 1 - hy if fy else hy
        write(os.path.join(big, "BigGif.%d.%d.%d.gif" % (status + 1, x, y)), gif(fr, 40))

    # Cursor files for Japanese input: every kind in orange, 32 pixels.
    for i, kind in enumerate(all_kinds):
        px, hot = draw(kind, 32, (255, 140, 0))
        write(os.path.join(ime, "ImeOrange%02d.cur" % (i + 1)), cur(px, hot))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")

#!/usr/bin/env python3
"""Checks the release zip as a user receives it:

  check_package.py PACKAGE.zip VERSION

- its name is Movaly-VERSION.zip and it holds one folder, Movaly, with
  exactly Movaly.exe, the two manuals Movaly.html (Japanese) and
  Movaly.en.html (English), readme.txt and the folders Movaly_files,
  BigCursor and ImeCursor (no settings file: a first start must greet);
- Movaly.exe is a 32-bit (i386) Windows GUI program whose version
  resource says VERSION;
- readme.txt is UTF-8 with a byte-order mark and CR LF, in Japanese and
  English, and says how to start and how to quit;
- BigCursor holds a single picture, a numbered static set with at least
  the arrow (01), the I-beam (06) and the hand (14), and a GIF set by
  reversal status (1..4) whose pictures have more than one frame; every
  picture's name carries a hot spot inside the picture;
- ImeCursor holds at least one cursor file named base + two digits + .cur;
- every entry has the same timestamp.
"""
import re
import struct
import sys
import zipfile

TOP = "Movaly/"
SET_NAME = re.compile(r"^(?P<base>.+)\.(?P<num>\d+)\.(?P<x>\d+)\.(?P<y>\d+)\.(?P<ext>png|gif|jpg|bmp)$", re.I)
HOT_NAME = re.compile(r"^(?P<base>[^.]+)\.(?P<x>\d+)\.(?P<y>\d+)\.(?P<ext>png|gif|jpg|bmp)$", re.I)

problems = []


def check(ok, what):
    print(("  ok    " if ok else "  FAIL  ") + what)
    if not ok:
        problems.append(what)
    return ok


def pe_info(data):
    """(machine, optional-header magic, subsystem) of a PE file."""
    if data[:2] != b"MZ":
        return None
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return None
    machine = struct.unpack_from("<H", data, pe + 4)[0]
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    subsystem = struct.unpack_from("<H", data, pe + 24 + 68)[0]
    return machine, magic, subsystem


def fixed_file_version(data):
    """The file version of the first VS_FIXEDFILEINFO in the file."""
    at = data.find(struct.pack("<II", 0xFEEF04BD, 0x00010000))
    if at < 0:
        return None
    ms, ls = struct.unpack_from("<II", data, at + 8)
    return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def picture_size(name, data):
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", data[16:24])
    if data[:6] in (b"GIF87a", b"GIF89a"):
        return struct.unpack("<HH", data[6:10])
    return None


def gif_frames(data):
    """Counts the image descriptors of a GIF."""
    flags = data[10]
    at = 13 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)
    frames = 0
    while at < len(data):
        block = data[at]
        if block == 0x3B:
            return frames
        if block == 0x21:                         # extension: label, sub-blocks
            at += 2
        elif block == 0x2C:                       # image: descriptor, table, code size, sub-blocks
            frames += 1
            f = data[at + 9]
            at += 10 + (3 << ((f & 7) + 1) if f & 0x80 else 0) + 1
        else:
            return -1
        while data[at]:
            at += data[at] + 1
        at += 1
    return -1


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: check_package.py PACKAGE.zip VERSION")
    path, version = sys.argv[1], sys.argv[2]
    print(path)
    check(path.replace("\\", "/").rsplit("/", 1)[-1] == "Movaly-%s.zip" % version, "named Movaly-%s.zip" % version)
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
        names = [i.filename for i in infos]
        files = {i.filename: z.read(i) for i in infos if not i.is_dir()}
        bad = z.testzip()
    check(bad is None, "every entry reads back with its checksum")

    # Layout.
    check(all(n.startswith(TOP) for n in names), "everything inside one folder %s" % TOP)
    top_level = sorted({n[len(TOP):].split("/")[0] + ("/" if "/" in n[len(TOP):] else "")
                        for n in names if n.startswith(TOP) and n != TOP})
    expected = ["BigCursor/", "ImeCursor/", "Movaly.en.html", "Movaly.exe", "Movaly.html", "Movaly_files/", "readme.txt"]
    check(top_level == expected, "exactly %s (found %s)" % (", ".join(expected), ", ".join(top_level)))
    check(not any(n.lower().endswith(".ini") for n in names), "no settings file")
    check(len({i.date_time for i in infos}) == 1, "one timestamp for every entry")
    check(any(n.startswith(TOP + "Movaly_files/") and n.endswith(".png") for n in names),
          "the help's pictures in Movaly_files")

    # The program.
    exe = files.get(TOP + "Movaly.exe", b"")
    info = pe_info(exe)
    check(info is not None, "Movaly.exe is a PE file")
    if info:
        machine, magic, subsystem = info
        check(machine == 0x14C, "Movaly.exe is i386 (machine 0x%x)" % machine)
        check(magic == 0x10B, "Movaly.exe has a PE32 (32-bit) optional header")
        check(subsystem == 2, "Movaly.exe is a Windows GUI program")
    found = fixed_file_version(exe)
    check(found == version, "Movaly.exe's version resource says %s (found %s)" % (version, found))

    # The readme.
    readme = files.get(TOP + "readme.txt", b"")
    check(readme.startswith(b"\xef\xbb\xbf"), "readme.txt starts with a UTF-8 byte-order mark")
    check(b"\n" not in readme.replace(b"\r\n", b""), "readme.txt has CR LF line ends")
    text = readme.decode("utf-8", "replace")
    check(all(w in text for w in ("Movaly.exe", "始め方", "終わり方", "How to start", "How to quit", "終了")),
          "readme.txt says in Japanese and English how to start and how to quit")

    # Big cursor samples.
    big = {n[len(TOP + "BigCursor/"):]: d for n, d in files.items() if n.startswith(TOP + "BigCursor/")}
    singles, static, gifs = [], {}, {}
    for name, data in sorted(big.items()):
        size = picture_size(name, data)
        if not check(size is not None, "BigCursor/%s is a PNG or GIF picture" % name):
            continue
        m = SET_NAME.match(name)
        h = HOT_NAME.match(name)
        if m and len(m.group("num")) == 2:
            static.setdefault(m.group("base"), {})[int(m.group("num"))] = (name, size, m)
        elif m and len(m.group("num")) == 1 and m.group("ext").lower() == "gif":
            gifs.setdefault(m.group("base"), {})[int(m.group("num"))] = (name, size, m)
        else:
            singles.append((name, size, h))
        hot = m or h
        if hot:
            check(int(hot.group("x")) < size[0] and int(hot.group("y")) < size[1],
                  "BigCursor/%s: its hot spot lies inside its %dx%d picture" % (name, size[0], size[1]))
    check(len(singles) >= 1, "a single picture (%s)" % ", ".join(n for n, _, _ in singles))
    full = [b for b, s in static.items() if {1, 6, 14} <= set(s)]
    check(bool(full), "a numbered set with the arrow (01), the I-beam (06) and the hand (14)")
    for base in full:
        check(all(1 <= k <= 14 for k in static[base]), "set %s numbers its pictures 01..14" % base)
    gif_sets = [b for b, s in gifs.items() if set(s) == {1, 2, 3, 4}]
    check(bool(gif_sets), "a GIF set by reversal status 1..4")
    for base in gif_sets:
        for k, (name, _, _) in sorted(gifs[base].items()):
            n = gif_frames(big[name])
            check(n > 1, "BigCursor/%s has more than one frame (%d)" % (name, n))

    # Cursor files for Japanese input.
    ime = {n[len(TOP + "ImeCursor/"):]: d for n, d in files.items() if n.startswith(TOP + "ImeCursor/")}
    curs = [n for n in ime if re.match(r"^.+\d\d\.cur$", n, re.I)]
    check(bool(curs), "ImeCursor holds cursor files named base + two digits + .cur (%d)" % len(curs))
    for n in curs:
        d = ime[n]
        check(len(d) > 22 and struct.unpack_from("<HHH", d, 0) == (0, 2, 1), "ImeCursor/%s is a cursor file" % n)

    if problems:
        print("FAIL: %d checks failed" % len(problems))
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()

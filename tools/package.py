#!/usr/bin/env python3
"""Builds the release zip from a built Movaly.exe:

  package.py EXE OUT_DIR

writes OUT_DIR/Movaly-<version>.zip, the version read from the exe's version
resource, holding one folder "Movaly" with Movaly.exe, the manuals Movaly.html
(Japanese) and Movaly.en.html (English) with their pictures (docs/), the sample folders BigCursor and ImeCursor (drawn by
make_samples.py) and readme.txt (docs/readme.txt, with a byte-order mark
and CR LF). The same sources and exe
give the same bytes: entries in a fixed order, every timestamp the commit's
(SOURCE_DATE_EPOCH when set), fixed attributes, fixed compression.
Standard library only."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import make_samples  # noqa: E402

TOP = "Movaly"
# The manual of each language; they share Movaly_files.
MANUALS = ("Movaly.html", "Movaly.en.html")


def read_version(exe):
    """The file version of the exe's VS_FIXEDFILEINFO, as "a.b.c.d"."""
    with open(exe, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("%s: not a PE file" % exe)
    sections, opt_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    dirs = pe + 24 + (96 if magic == 0x10B else 112)
    rsrc_rva = struct.unpack_from("<I", data, dirs + 2 * 8)[0]
    table = pe + 24 + opt_size

    def offset(rva):
        for i in range(sections):
            s = table + 40 * i
            vsize, va, rawsize, raw = struct.unpack_from("<IIII", data, s + 8)
            if va <= rva < va + max(vsize, rawsize):
                return raw + rva - va
        raise SystemExit("%s: address %#x is in no section" % (exe, rva))

    base = offset(rsrc_rva)

    def entries(at):
        named, ids = struct.unpack_from("<HH", data, at + 12)
        for i in range(named + ids):
            yield struct.unpack_from("<II", data, at + 16 + 8 * i)

    def first_leaf(at):
        for _, target in entries(at):
            if target & 0x80000000:
                return first_leaf(base + (target & 0x7FFFFFFF))
            return base + target
        return None

    for name, target in entries(base):
        if name == 16 and target & 0x80000000:          # RT_VERSION
            leaf = first_leaf(base + (target & 0x7FFFFFFF))
            rva, size = struct.unpack_from("<II", data, leaf)
            block = data[offset(rva):offset(rva) + size]
            at = block.find(struct.pack("<I", 0xFEEF04BD))
            if at < 0:
                break
            ms, ls = struct.unpack_from("<II", block, at + 8)
            return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    raise SystemExit("%s: no version resource" % exe)


def source_epoch():
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", SOURCE, "log", "-1", "--format=%ct"], capture_output=True, text=True,
                             check=True).stdout.strip()
        return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return 946684800  # 2000-01-01, outside a git checkout


def stage(exe, folder):
    top = os.path.join(folder, TOP)
    os.makedirs(top)
    shutil.copyfile(exe, os.path.join(top, "Movaly.exe"))
    docs = os.path.join(SOURCE, "docs")
    for manual in MANUALS:
        shutil.copyfile(os.path.join(docs, manual), os.path.join(top, manual))
    shutil.copytree(os.path.join(docs, "Movaly_files"), os.path.join(top, "Movaly_files"))
    # Notepad of Windows 7 reads UTF-8 only with a byte-order mark, and wants CR LF.
    with open(os.path.join(docs, "readme.txt"), encoding="utf-8") as f:
        readme = f.read().replace("\r\n", "\n").replace("\n", "\r\n")
    with open(os.path.join(top, "readme.txt"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + readme.encode("utf-8"))
    make_samples.main(top)
    return top


def entries_of(folder):
    """Folders and files under folder, as zip names, in a fixed order."""
    out = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        rel = os.path.relpath(root, os.path.dirname(folder)).replace(os.sep, "/")
        out.append((rel + "/", None))
        for name in sorted(files):
            out.append((rel + "/" + name, os.path.join(root, name)))
    return out


def write_zip(path, folder, epoch):
    stamp = time.gmtime(max(epoch, 315532800))[:6]    # zip dates start in 1980
    tmp = path + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name, file in entries_of(folder):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 0                         # MS-DOS attributes, as Windows writes them
            if file is None:
                info.external_attr = 0x10                  # folder
                z.writestr(info, b"")
            else:
                info.external_attr = 0x20                  # archive
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(file, "rb") as f:
                    z.writestr(info, f.read(), compresslevel=9)
    os.replace(tmp, path)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: package.py EXE OUT_DIR")
    exe, out = sys.argv[1], sys.argv[2]
    version = read_version(exe)
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "Movaly-%s.zip" % version)
    with tempfile.TemporaryDirectory() as tmp:
        write_zip(path, stage(exe, tmp), source_epoch())
    print(path)


if __name__ == "__main__":
    main()

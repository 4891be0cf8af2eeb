#!/usr/bin/env python3
"""Checks the manuals as they ship, inside the release zip:

  check_help.py PACKAGE.zip CAPTIONS_TOOL

Each manual (Movaly.html in Japanese, Movaly.en.html in English) is checked
on its own, against the captions of its own language:

- it is UTF-8 HTML5 (doctype, its language in lang, charset), its elements
  are closed in order, and its ids are unique;
- every link and picture resolves inside the package: a "#part" names an
  id of the page, any other address is a relative path to a file of the
  package (nothing outside it, nothing on the network); the screenshots of
  the window it shows are those of its own language;
- every file of the help's picture folder is used by one of the manuals;
- each settings page has its section with a screenshot;
- every caption that CAPTIONS_TOOL LANG prints (the program's own table of
  that language: page names, option captions, list items, as the value
  labels read with the default settings) appears in the section of the
  manual that the tool names.
"""
import html.parser
import os
import posixpath
import re
import subprocess
import sys
import tempfile
import urllib.parse
import zipfile

TOP = "Movaly"
# Each manual with its language (the captions tool's argument and <html lang>)
# and the prefix of its screenshots of the window (NN-page.png, en-NN-page.png).
MANUALS = ((TOP + "/Movaly.html", "ja", ""), (TOP + "/Movaly.en.html", "en", "en-"))
SCREENSHOT = re.compile(r"^Movaly_files/(?P<prefix>[a-z]+-)?\d\d-[^/]*\.png$")
PICTURES = TOP + "/Movaly_files/"
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}
# Inside inline SVG, elements may close themselves.
SVG_LEAVES = {"path", "rect", "circle", "line", "use", "polygon", "polyline", "ellipse", "stop"}
PAGES = ["page-intro", "page-common", "page-wheel", "page-cursor", "page-bigcursor", "page-chattering", "page-ime"]


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []              # (tag, id or None)
        self.ids = {}                # id -> line
        self.text = {}               # id -> text inside it
        self.refs = []               # (attribute, value, line, ids of the sections around it)
        self.problems = []
        self.doctype = None
        self.lang = None
        self.charset = None

    def handle_decl(self, decl):
        self.doctype = decl

    def _open_ids(self):
        return [i for _, i in self.stack if i]

    def handle_starttag(self, tag, attrs):
        self._start(tag, attrs, closed=False)

    def handle_startendtag(self, tag, attrs):
        self._start(tag, attrs, closed=True)

    def _start(self, tag, attrs, closed):
        a = dict(attrs)
        line = self.getpos()[0]
        if tag == "html":
            self.lang = a.get("lang")
        if tag == "meta" and "charset" in a:
            self.charset = a["charset"]
        ident = a.get("id")
        if ident:
            if ident in self.ids:
                self.problems.append("line %d: id %r used twice (first on line %d)" % (line, ident, self.ids[ident]))
            self.ids[ident] = line
            self.text.setdefault(ident, "")
        for name in ("href", "src", "xlink:href", "poster", "data"):
            if name in a:
                self.refs.append((tag, a[name], line, self._open_ids() + ([ident] if ident else [])))
        if tag in VOID or (closed and tag in SVG_LEAVES):
            return
        if closed:
            self.problems.append("line %d: <%s/> closes itself" % (line, tag))
            return
        self.stack.append((tag, ident))

    def handle_endtag(self, tag):
        line = self.getpos()[0]
        if tag in VOID:
            return
        if not self.stack or self.stack[-1][0] != tag:
            expected = self.stack[-1][0] if self.stack else "nothing"
            self.problems.append("line %d: </%s> where </%s> was expected" % (line, tag, expected))
            # Recover: close up to the matching tag if there is one.
            for i in range(len(self.stack) - 1, -1, -1):
                if self.stack[i][0] == tag:
                    del self.stack[i:]
                    break
            return
        self.stack.pop()

    def handle_data(self, data):
        if self.stack and self.stack[-1][0] in ("style", "script", "title"):
            return
        for ident in self._open_ids():
            self.text[ident] += data


def normal(text):
    return re.sub(r"[ \t\r\n]+", " ", text)


def check_manual(z, names, manual, lang, prefix, tool, used):
    """The problems of one manual; the package files it uses go into used."""
    problems = []
    if manual not in names:
        return ["%s is not in the package" % manual]
    name = posixpath.basename(manual)
    try:
        source = z.read(manual).decode("utf-8")
    except UnicodeDecodeError as e:
        return ["%s is not UTF-8: %s" % (name, e)]
    page = Page()
    page.feed(source)
    page.close()
    problems += page.problems
    if (page.doctype or "").lower() != "doctype html":
        problems.append("no <!DOCTYPE html> at the top")
    if page.lang != lang:
        problems.append('<html> has no lang="%s"' % lang)
    if (page.charset or "").lower() != "utf-8":
        problems.append('no <meta charset="utf-8">')
    if page.stack:
        problems.append("elements left open at the end: %s" % ", ".join("<%s>" % t for t, _ in page.stack))

    # Links and pictures.
    for tag, ref, line, _ in page.refs:
        url = urllib.parse.urlsplit(ref)
        if url.scheme or url.netloc or ref.startswith("/"):
            problems.append("line %d: <%s> points outside the package: %s" % (line, tag, ref))
            continue
        if not url.path:
            if url.fragment and urllib.parse.unquote(url.fragment) not in page.ids:
                problems.append("line %d: <%s> points to #%s, which the page lacks" % (line, tag, url.fragment))
            continue
        target = posixpath.normpath(posixpath.join(posixpath.dirname(manual), urllib.parse.unquote(url.path)))
        if not target.startswith(TOP + "/") or target not in names:
            problems.append("line %d: <%s> points to %s, which the package lacks" % (line, tag, ref))
            continue
        used.add(target)
        shot = SCREENSHOT.match(url.path)
        if shot and (shot.group("prefix") or "") != prefix:
            problems.append("line %d: <%s> shows %s, a screenshot of the window in another language" % (line, tag, ref))
        if url.fragment and target != manual:
            problems.append("line %d: <%s> has a fragment on another file: %s" % (line, tag, ref))

    # Every settings page with its section and screenshot.
    for section in PAGES:
        if section not in page.ids:
            problems.append("no section id=%r" % section)
            continue
        if not any(tag == "img" and section in around and ref.startswith("Movaly_files/")
                   for tag, ref, _, around in page.refs):
            problems.append("section %r has no screenshot" % section)

    # The program's captions of this language, section by section.
    out = subprocess.run([tool, lang], capture_output=True, check=True).stdout.decode("utf-8")
    captions = [line.split("\t", 2) for line in out.splitlines() if line]
    if not captions:
        problems.append("the captions tool printed nothing for %s" % lang)
    texts = {k: normal(v) for k, v in page.text.items()}
    for section, control, caption in captions:
        if section not in texts:
            problems.append("no section id=%r for the caption %s (%s)" % (section, caption, control))
        elif normal(caption) not in texts[section]:
            problems.append("section %r does not say %s (%s)" % (section, caption, control))
    print("%s: %d links and pictures resolve inside the package; %d captions of the program appear in their sections"
          % (name, len(page.refs), len(captions)))
    return ["%s: %s" % (name, p) for p in problems]


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: check_help.py PACKAGE.zip CAPTIONS_TOOL")
    package, tool = sys.argv[1], sys.argv[2]
    problems = []
    used = set()
    with zipfile.ZipFile(package) as z:
        names = set(z.namelist())
        for manual, lang, prefix in MANUALS:
            problems += check_manual(z, names, manual, lang, prefix, tool, used)
    for name in sorted(n for n in names if n.startswith(PICTURES) and not n.endswith("/")):
        if name not in used:
            problems.append("%s is in the package but no manual shows it" % name)

    for p in problems:
        print("FAIL: " + p)
    if problems:
        sys.exit(1)
    print("both manuals check out")


if __name__ == "__main__":
    main()

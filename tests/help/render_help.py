#!/usr/bin/env python3
"""Renders each packaged manual (Movaly.html, Movaly.en.html) in headless
Chromium, in a narrow and a wide window, and fails on anything a reader
would meet as an error:

  render_help.py PACKAGE.zip SHOTS_DIR

- a script error, a console error or a resource that failed to load;
- a picture that did not decode;
- a page wider than the window (the reader would have to scroll sideways);
- a link to a part of the page that does not exist.

The whole page is saved screen by screen as SHOTS_DIR/help-narrow-NN.png and
help-wide-NN.png (the English manual as help-en-narrow-NN.png and
help-en-wide-NN.png) for a person to look at. Chromium is driven through its DevTools protocol over a
WebSocket, written here with the standard library only."""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zipfile

WIDTHS = (("narrow", 360), ("wide", 1280))
# Each manual and the prefix of its pictures.
MANUALS = (("Movaly.html", "help"), ("Movaly.en.html", "help-en"))
SHOT_HEIGHT = 1600
TIMEOUT = 60


class DevTools:
    """One WebSocket connection to a page target."""

    def __init__(self, url):
        rest = url[len("ws://"):]
        hostport, path = rest.split("/", 1)
        host, port = hostport.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=TIMEOUT)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET /%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, hostport, key))
                          .encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise RuntimeError("DevTools closed the connection during the handshake")
            head += chunk
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise RuntimeError("DevTools refused the WebSocket: %r" % head)
        self.next_id = 0
        self.events = []

    def _recv_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError("DevTools closed the connection")
            data += chunk
        return data

    def _recv_message(self):
        parts = []
        while True:
            b0, b1 = self._recv_exact(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._recv_exact(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._recv_exact(8))[0]
            mask = self._recv_exact(4) if b1 & 0x80 else None
            payload = self._recv_exact(n)
            if mask:
                payload = bytes(c ^ mask[i % 4] for i, c in enumerate(payload))
            opcode = b0 & 0x0F
            if opcode == 8:
                raise RuntimeError("DevTools closed the WebSocket")
            if opcode in (9, 10):          # ping, pong
                continue
            parts.append(payload)
            if b0 & 0x80:
                return json.loads(b"".join(parts).decode("utf-8"))

    def _send(self, text):
        payload = text.encode("utf-8")
        mask = os.urandom(4)
        n = len(payload)
        head = bytes((0x81,))
        if n < 126:
            head += bytes((0x80 | n,))
        elif n < 65536:
            head += bytes((0x80 | 126,)) + struct.pack(">H", n)
        else:
            head += bytes((0x80 | 127,)) + struct.pack(">Q", n)
        self.sock.sendall(head + mask + bytes(c ^ mask[i % 4] for i, c in enumerate(payload)))

    def call(self, method, **params):
        self.next_id += 1
        me = self.next_id
        self._send(json.dumps({"id": me, "method": method, "params": params}))
        while True:
            msg = self._recv_message()
            if msg.get("id") == me:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)

    def wait_for(self, method, timeout=TIMEOUT):
        end = time.time() + timeout
        while time.time() < end:
            for i, e in enumerate(self.events):
                if e["method"] == method:
                    return self.events.pop(i)
            msg = self._recv_message()
            if "method" in msg:
                self.events.append(msg)
        raise RuntimeError("no %s within %d s" % (method, timeout))


# What the page reports about itself once loaded.
PAGE_CHECK = r"""
(() => {
  const problems = [];
  for (const img of document.images) {
    if (!img.complete || img.naturalWidth === 0) problems.push('picture not shown: ' + img.getAttribute('src'));
    else if (img.getBoundingClientRect().right > document.documentElement.clientWidth + 1)
      problems.push('picture wider than the window: ' + img.getAttribute('src'));
  }
  for (const a of document.querySelectorAll('a[href^="#"]')) {
    const id = decodeURIComponent(a.getAttribute('href').slice(1));
    if (id && !document.getElementById(id)) problems.push('link to a missing part: #' + id);
  }
  const doc = document.documentElement;
  if (doc.scrollWidth > doc.clientWidth + 1)
    problems.push('page ' + doc.scrollWidth + ' px wide in a ' + doc.clientWidth + ' px window');
  if (document.characterSet !== 'UTF-8') problems.push('read as ' + document.characterSet);
  return JSON.stringify({problems, height: doc.scrollHeight, title: document.title});
})()
"""


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise SystemExit("FAIL: no Chromium (scripts/install-deps.sh installs the Debian package chromium)")


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: render_help.py PACKAGE.zip SHOTS_DIR")
    package, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        with zipfile.ZipFile(package) as z:
            z.extractall(os.path.join(tmp, "pkg"))
        profile = os.path.join(tmp, "profile")
        browser = subprocess.Popen(
            [find_chromium(), "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--no-default-browser-check", "--disable-extensions", "--disable-dev-shm-usage", "--hide-scrollbars", "--mute-audio",
             "--remote-debugging-port=0", "--remote-allow-origins=*", "--user-data-dir=" + profile, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            port_file = os.path.join(profile, "DevToolsActivePort")
            end = time.time() + TIMEOUT
            while not (os.path.exists(port_file) and open(port_file).read().count("\n") >= 1):
                if time.time() > end or browser.poll() is not None:
                    raise SystemExit("FAIL: Chromium did not start")
                time.sleep(0.1)
            port = int(open(port_file).read().split("\n")[0])
            targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=TIMEOUT))
            page = next(t for t in targets if t.get("type") == "page")
            dt = DevTools(page["webSocketDebuggerUrl"])
            for domain in ("Page", "Runtime", "Log", "Network"):
                dt.call(domain + ".enable")
            for (manual, prefix), (label, width) in ((m, w) for m in MANUALS for w in WIDTHS):
                help_file = os.path.join(tmp, "pkg", "Movaly", manual)
                base = "%s-%s" % (prefix, label)
                dt.events.clear()
                dt.call("Emulation.setDeviceMetricsOverride", width=width, height=900, deviceScaleFactor=1,
                        mobile=False)
                dt.call("Page.navigate", url="file://" + help_file)
                dt.wait_for("Page.loadEventFired")
                time.sleep(0.5)        # late console messages
                report = json.loads(dt.call("Runtime.evaluate", expression=PAGE_CHECK,
                                            returnByValue=True)["result"]["value"])
                # Drain what arrived meanwhile.
                dt.call("Runtime.evaluate", expression="0")
                problems = list(report["problems"])
                urls = {e["params"]["requestId"]: e["params"]["request"]["url"]
                        for e in dt.events if e["method"] == "Network.requestWillBeSent"}
                for e in dt.events:
                    p = e.get("params", {})
                    if e["method"] == "Runtime.exceptionThrown":
                        problems.append("script error: " + p["exceptionDetails"].get("text", ""))
                    elif e["method"] == "Runtime.consoleAPICalled" and p.get("type") in ("error", "warning", "assert"):
                        problems.append("console %s: %s" % (p["type"], " ".join(
                            str(a.get("value", a.get("description", ""))) for a in p.get("args", []))))
                    elif e["method"] == "Log.entryAdded" and p["entry"]["level"] in ("error", "warning"):
                        problems.append("%s: %s %s" % (p["entry"]["level"], p["entry"].get("text", ""),
                                                       p["entry"].get("url", "")))
                    elif e["method"] == "Network.loadingFailed":
                        problems.append("failed to load: %s (%s)" % (urls.get(p.get("requestId"), "?"), p.get("errorText")))
                # The whole page, for a person to look at, one screen at a
                # time (image viewers balk at one picture 40,000 pixels high).
                height = report["height"]
                dt.call("Emulation.setDeviceMetricsOverride", width=width, height=SHOT_HEIGHT, deviceScaleFactor=1,
                        mobile=False)
                for old in os.listdir(shots):
                    if old.startswith(base + "-") and old[len(base) + 1:-4].isdigit():
                        os.remove(os.path.join(shots, old))
                parts = (height + SHOT_HEIGHT - 1) // SHOT_HEIGHT
                for i in range(parts):
                    dt.call("Runtime.evaluate", expression="window.scrollTo(0, %d)" % (i * SHOT_HEIGHT))
                    dt.call("Runtime.evaluate", awaitPromise=True,
                            expression="new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
                    shot = dt.call("Page.captureScreenshot", format="png")
                    with open(os.path.join(shots, "%s-%02d.png" % (base, i + 1)), "wb") as f:
                        f.write(base64.b64decode(shot["data"]))
                print("%s, %s: %d x %d px, %d pictures in %s/%s-NN.png" % (manual, label, width, height, parts, shots, base))
                for p in problems:
                    failures.append("%s, %s (%d px): %s" % (manual, label, width, p))
        finally:
            browser.terminate()
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                browser.kill()
                browser.wait()
    for f in failures:
        print("FAIL: " + f)
    if failures:
        sys.exit(1)
    print("both manuals render without errors at %s" % ", ".join("%d px" % w for _, w in WIDTHS))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The release page, index.html, as a visitor sees it in Chromium, Firefox ESR
and WebKitGTK: every file of the release is listed with its size and its
SHA-256, as computed here from the file itself; every link stays inside the
release folder and names a file that is there; the switch to Chinese and back;
in Chromium nothing on the console and nothing wider than a 360 px phone.

usage: release_page_e2e.py RELEASE_DIR"""
import hashlib
import os
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from browsers import open_browser  # noqa: E402

FAILS = []


def check(what, good, detail=""):
    print(("PASS " if good else "FAIL ") + what + (f" ({detail})" if detail and not good else ""))
    if not good:
        FAILS.append(what)


def main(folder):
    folder = os.path.abspath(folder)
    files = sorted(f for f in os.listdir(folder) if f not in ("index.html", "SHA256SUMS")
                   and not f.startswith("."))
    url = "file://" + os.path.join(folder, "index.html")
    for engine in ("chromium", "firefox", "webkit"):
        with open_browser(engine, tempfile.mkdtemp(prefix="release-page-")) as b:
            b.get(url)
            shown = b.script("""return [...document.querySelectorAll('tbody tr')].map(r =>
              [r.querySelector('a').textContent, r.querySelector('.size').textContent,
               r.querySelector('.sha').textContent])""")
            check(f"{engine}: every file is listed", sorted(r[0] for r in shown) == files,
                  [r[0] for r in shown])
            for name, size, sha in shown:
                path = os.path.join(folder, name)
                data = open(path, "rb").read() if os.path.isfile(path) else b""
                check(f"{engine}: {name} with its size and SHA-256",
                      size.replace(",", "") == str(len(data)) and sha == hashlib.sha256(data).hexdigest(),
                      f"{size} {sha}")
            links = b.script("return [...document.querySelectorAll('a[href]')].map(a => a.href)")
            outside = []
            for link in links:
                parsed = urllib.parse.urlparse(link)
                path = urllib.parse.unquote(parsed.path)
                if parsed.scheme != "file" or os.path.dirname(path) != folder or not os.path.isfile(path):
                    outside.append(link)
            check(f"{engine}: every link names a file of the release", links and not outside, outside)
            solvers = b.script("return document.querySelector('h2').nextElementSibling"
                               ".nextElementSibling.nextElementSibling.textContent")
            check(f"{engine}: solvers learn that a puzzle never matches the demo's sums, and where to check it",
                  "never match the demo's SHA-256" in solvers and
                  any(link.endswith("/Tolvane-Maker.html#check") for link in links), solvers)
            b.click("language")
            zh = b.script("return [document.documentElement.lang, document.getElementById('language').textContent,"
                          " document.querySelector('h2').textContent]")
            check(f"{engine}: in Chinese at a click", zh == ["zh-CN", "English", "解题者"], zh)
            b.click("language")
            check(f"{engine}: and back to English",
                  b.script("return document.querySelector('h2').textContent") == "For solvers")
            if engine == "chromium":
                log = str(b.driver.get_log("browser"))
                check("chromium: nothing on the console", log == "[]", log[:300])
    with open_browser("chromium", tempfile.mkdtemp(), width=360, height=640) as b:
        b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                 {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True})
        b.get(url)
        check("on a 360 px phone nothing is wider than the screen",
              b.script("return document.documentElement.scrollWidth") <= 360)
    print(f"{len(FAILS)} failed")
    return 1 if FAILS else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

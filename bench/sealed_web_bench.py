#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A sealed check as the page runs it, in headless Chromium:
  - beside the native check, in one run: bench/sealed_bench.cpp built by the
    web-bench preset (as the page's code is built) and by the bench preset,
    run in turns, three times each; the medians and their ratio (goal: at
    most 2x);
  - the longest time between two frames during a check, in the demo page
    stamped with the test suite's sealed puzzle: a key typed then is drawn in
    the next frame (goal: within 50 ms); the median and the longest of 15
    checks.
usage: bench/sealed_web_bench.py [WEB_BENCH_BUILD] [BENCH_BUILD]
  (defaults: build/web-bench, build/bench)"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

from selenium.webdriver.common.action_chains import ActionChains

from web_bench import chromium, sealed_fixture, sealed_page

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/web-bench"))
NATIVE = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build/bench"))
TURNS, RUNS, TRIES = 3, "11", 15

PAGE = """<!doctype html><html lang="en"><head><meta charset="utf-8"><title>sealed bench</title></head>
<body><script>window.lines = []; var Module = {arguments: ['%s'], print: (t) => window.lines.push(t)};</script>
<script src="file://%s"></script></body></html>"""


def ours(text):
    """The median of Tolvane's check, in ms, from sealed_bench's report."""
    return float(re.search(r"Tolvane's check\s+([\d.]+) ms", text).group(1))


def frames_during_check(driver, work):
    """The longest time between two frames while each of TRIES checks runs, in
    ms: a key typed during a check is drawn in the next frame. (A key's own
    event time cannot show this: a key sent through the driver is stamped
    when the page takes it.)"""
    driver.get("file://" + sealed_page(WEB, work))
    driver.execute_script("""return new Promise((done) => { const t = () =>
      document.activeElement.tagName === 'INPUT' ? done() : setTimeout(t, 20); t(); })""")
    wrong = sealed_fixture()["SEALED_WRONG"]
    longest = []
    for _ in range(TRIES):
        driver.execute_script("""document.querySelector('input').value = arguments[0];
          window.frames = []; window.framing = true;
          const frame = () => {
            window.frames.push(performance.now());
            if (window.framing) requestAnimationFrame(frame);
          };
          requestAnimationFrame(frame);""", wrong[:14])
        ActionChains(driver).send_keys(wrong[14]).perform()
        gaps = driver.execute_script("""return new Promise((done) => setTimeout(() => {
          window.framing = false; const f = window.frames;
          done(f.slice(1).map((t, i) => t - f[i])); }, 400))""")
        longest.append(max(gaps))
    return longest


def main():
    script = os.path.join(WEB, "bench/sealed_bench.js")
    native = os.path.join(NATIVE, "bench/sealed_bench")
    for path in (script, native):
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: build the web-bench and bench presets first")
    work = tempfile.mkdtemp(prefix="sealed-web-bench-")
    page = os.path.join(work, "bench.html")
    with open(page, "w") as f:
        f.write(PAGE % (RUNS, script))
    driver = chromium(os.path.join(work, "profile"))
    web, here = [], []
    try:
        for _ in range(TURNS):
            here.append(ours(subprocess.run([native, RUNS], capture_output=True, text=True, check=True).stdout))
            driver.get("file://" + page)
            text = driver.execute_script("""return new Promise((done) => { const t = () =>
              window.lines.some((l) => l.startsWith('start-up')) ? done(window.lines.join('\\n')) : setTimeout(t, 50);
              t(); })""")
            web.append(ours(text))
        gaps = frames_during_check(driver, work)
        version = driver.capabilities.get("browserVersion", "?")
    finally:
        driver.quit()
        shutil.rmtree(work, ignore_errors=True)
    a, b = statistics.median(web), statistics.median(here)
    print(f"sealed check (m=19456 KiB, t=2, p=1), medians of {TURNS} turns of {RUNS} runs each:")
    print(f"  the page's code in Chromium {version}  {a:8.1f} ms")
    print(f"  the native build               {b:8.1f} ms")
    print(f"  ratio                          {a / b:8.2f}  (goal: at most 2)")
    print(f"the longest time between two frames during a check, in which a key typed then is drawn "
          f"({len(gaps)} checks):")
    print(f"  median {statistics.median(gaps):.1f} ms, longest {max(gaps):.1f} ms (goal: a key drawn within 50 ms)")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Tolvane.html's benchmarks, in headless Chromium:
  - its size, whole and gzipped (goal: at most 96 KiB, one file);
  - time from navigation start to the field being ready (focused, its change
    handler attached), for the demo and for the test suite's sealed puzzle
    (which first checks RFC 9106's vector), beside a bare page with one input
    and an inline script, loads interleaved (goal: at most 1.5x, median of at
    least 20 each);
  - AnswerMatches compiled for the page beside the same work in JavaScript with
    spark-md5 from npm (goal: at most 0.7x), and beside the native build;
  - one key in a field of 1,000,000 characters, beside one of 14 (goal: a few
    milliseconds at most).
usage: bench/web_bench.py [WEB_BENCH_BUILD] [NATIVE_ANSWER_BENCH]
  (defaults: build/web-bench, build/bench/bench/answer_bench if it exists)"""
import gzip
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/web-bench"))
NATIVE = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build/bench/bench/answer_bench")
SPARK_MD5 = "spark-md5@3.0.2"
LOADS, ROUNDS, RUNS = 41, 7, 20000

BARE = """<!doctype html><html lang="en"><head><meta charset="utf-8"><title>bare</title></head>
<body><input id="f" aria-label="Answer"><script>
const f = document.getElementById('f'); f.addEventListener('input', () => {}); f.focus();
</script></body></html>"""

# The same work as AnswerMatches: fold each piece to 7 bits, MD5 in upper-case
# hex, compare piece 1 in upper case and pieces 2 and 3 in lower case.
JS_CHECK = """
const E = ['349CC83A8280FFCAAB4ADC0CF19BBAF1', 'cc5c83d72ddbdf877eb9bedd3539ed31',
           '7a0aaac919208e9a38193dec22feeb14'];
function fold(s) { let o = ''; for (let i = 0; i < s.length; i++)
  o += s.charCodeAt(i) < 128 ? s[i] : '?'; return o; }
function jsAnswerMatches(t) {
  if (t.length !== 15) return false;
  const d1 = SparkMD5.hash(fold(t.slice(0, 7))).toUpperCase();
  const d2 = SparkMD5.hash(fold(t.slice(7, 11))).toUpperCase();
  const d3 = SparkMD5.hash(fold(t.slice(11, 15))).toUpperCase();
  return d1.toUpperCase() === E[0] && d2.toLowerCase() === E[1] && d3.toLowerCase() === E[2];
}
const TEXTS = ['Tolvane-Demo-15', 'Tolvane-Demo-16', 'Xolvane-Demo-15'];
let jsSink = false;
function jsBench(which, rounds) {
  const t = TEXTS[which], start = performance.now();
  for (let i = 0; i < rounds; i++) jsSink = jsAnswerMatches(t);
  return (performance.now() - start) * 1e6 / rounds;
}
"""


def chromium(profile):
    options = webdriver.ChromeOptions()
    for arg in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", f"--user-data-dir={profile}"]:
        options.add_argument(arg)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def sealed_fixture():
    """The test suite's sealed puzzle: KEY=VALUE lines."""
    values = {}
    with open(os.path.join(ROOT, "tests/support/sealed-puzzle.sh"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"(\w+)='?([^']*)'?$", line.strip())
            if m:
                values[m.group(1)] = m.group(2)
    return values


def sealed_page(build, work):
    """The demo page stamped with the test suite's sealed puzzle, in work."""
    fixture = sealed_fixture()
    page = os.path.join(work, "Tolvane-sealed.html")
    subprocess.run([os.path.join(build, "host/tools/tolvane-stamp"), "--caption",
                    fixture["SEALED_CAPTION"], "sealed", fixture["SEALED_SEAL"], fixture["SEALED_UNITS"],
                    os.path.join(build, "app/Tolvane.html"), page], check=True)
    return page


def ready_time(driver, url):
    driver.get(url)
    for _ in range(500):
        t = driver.execute_script("return window.readyAt")
        if t is not None:
            return t
        time.sleep(0.01)
    raise RuntimeError(f"{url}: the field never became ready")


def startup(driver, work):
    page = os.path.join(BUILD, "app/Tolvane.html")
    bare = os.path.join(work, "bare.html")
    open(bare, "w").write(BARE)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source":
        "document.addEventListener('focusin', e => { if (e.target.tagName === 'INPUT' &&"
        " window.readyAt === undefined) window.readyAt = performance.now(); }, true);"})
    pages = {"Tolvane.html": page, "sealed puzzle": sealed_page(BUILD, work), "bare page": bare}
    times = {name: [] for name in pages}
    for i in range(LOADS + 2):
        for name, path in pages.items():
            t = ready_time(driver, "file://" + path)
            if i >= 2:  # the first loads warm the disk cache and the browser
                times[name].append(t)
    return {k: statistics.median(v) for k, v in times.items()}


def answer_matches(driver, work):
    npm = os.path.join(BUILD, "npm")
    if not os.path.exists(os.path.join(npm, "node_modules/spark-md5")):
        subprocess.run(["npm", "install", "--no-save", "--no-audit", "--no-fund", "--prefix", npm,
                        SPARK_MD5], check=True, stdout=subprocess.DEVNULL)
    spark = open(os.path.join(npm, "node_modules/spark-md5/spark-md5.min.js")).read()
    wasm_js = open(os.path.join(BUILD, "bench/answer_bench_web.js")).read()
    page = os.path.join(work, "answer_bench.html")
    with open(page, "w") as f:
        f.write("<!doctype html><meta charset='utf-8'><title>bench</title><script>" + spark +
                "</script><script>" + JS_CHECK + "</script><script>" + wasm_js + "</script>")
    driver.get("file://" + page)
    for _ in range(500):
        if driver.execute_script("return !!(window.Module && Module.calledRun)"):
            break
        time.sleep(0.01)
    results = {}
    for which, name in enumerate(["the answer", "wrong in piece 3", "wrong in piece 1"]):
        ours, js = [], []
        for _ in range(ROUNDS):
            ours.append(driver.execute_script(
                f"return Module._tolvane_bench_answer_matches({which}, {RUNS})"))
            js.append(driver.execute_script(f"return jsBench({which}, {RUNS})"))
        results[name] = (statistics.median(ours), statistics.median(js))
    return results


def native_figures():
    if not os.path.exists(NATIVE):
        return {}
    out = subprocess.run([NATIVE], capture_output=True, text=True).stdout
    names = {"0": "the answer", "1": "wrong in piece 3", "2": "wrong in piece 1"}
    figures = {}
    for line in out.splitlines():
        m = re.match(r"AnswerMatches/(\d)\s+([\d.]+)\s", line)
        if m and m.group(1) in names:
            figures[names[m.group(1)]] = float(m.group(2))
    return figures


def long_field(driver):
    """Time of one change event, field of 14 and of 1,000,000 units: median of
    7 rounds of 100."""
    driver.get("file://" + os.path.join(BUILD, "app/Tolvane.html"))
    driver.execute_script("return new Promise(r => { const t = () => document.activeElement.tagName"
                          " === 'INPUT' ? r() : setTimeout(t, 20); t(); })")
    times = {}
    for name, length in (("14 units", 14), ("1,000,000 units", 1000000)):
        times[name] = driver.execute_script("""const f = document.querySelector('input');
          f.value = 'x'.repeat(arguments[0]);
          const times = [];
          for (let round = 0; round < 7; ++round) {
            const start = performance.now();
            for (let i = 0; i < 100; ++i) f.dispatchEvent(new Event('input'));
            times.push((performance.now() - start) / 100);
          }
          times.sort((a, b) => a - b);
          return times[3];""", length)
    return times


def main():
    page = os.path.join(BUILD, "app/Tolvane.html")
    data = open(page, "rb").read()
    print(f"Tolvane.html: {len(data):,} bytes, {len(gzip.compress(data, 9)):,} gzipped "
          f"(goal: at most {96 * 1024:,}), one file\n")
    work = tempfile.mkdtemp(prefix="tolvane-bench-")
    driver = chromium(os.path.join(work, "profile"))
    try:
        ready = startup(driver, work)
        print(f"navigation start to field ready, median of {LOADS} interleaved loads each:")
        for name, t in ready.items():
            print(f"  {name:14} {t:7.2f} ms")
        for name in ("Tolvane.html", "sealed puzzle"):
            print(f"  {name} / bare page {ready[name] / ready['bare page']:5.2f}x  (goal: at most 1.5x)")
        print()
        matches = answer_matches(driver, work)
        keys = long_field(driver)
    finally:
        driver.quit()
        shutil.rmtree(work, ignore_errors=True)
    native = native_figures()
    print(f"AnswerMatches, median of {ROUNDS} interleaved rounds of {RUNS:,}:")
    print(f"  {'text':18} {'page ns':>9} {'spark-md5 ns':>13} {'ratio':>7} {'native ns':>10} {'page/native':>12}")
    for name, (ours, js) in matches.items():
        n = native.get(name)
        tail = f"{n:10.1f} {ours / n:11.2f}x" if n else f"{'-':>10} {'-':>12}"
        print(f"  {name:18} {ours:9.1f} {js:13.1f} {ours / js:6.2f}x {tail}")
    print("  (goal: page / spark-md5 at most 0.7x)\n")
    print("one change event, median of 7 rounds of 100:")
    for name, t in keys.items():
        print(f"  field of {name:16} {t:7.3f} ms")
    print("  (goal: a few milliseconds at most for a million)")


if __name__ == "__main__":
    main()

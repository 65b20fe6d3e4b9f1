#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Tolvane-Maker.html's figures: its size; the time from the Make action to
the links being ready (stamping, checking, SHA-256 and the zip), median of
21 makes in headless Chromium, after one to warm up; the time from a
file chosen in "Check a file" to its verdict, for the demo Tolvane.exe and
for a puzzle's six files (the demo's five and a deflated zip of them); and
the device's MD5 rate the page measures for the strength report, on five
loads of the page (it should barely move from one to the next).

usage: bench/maker_bench.py [build/maker/Tolvane-Maker.html]"""
import base64
import gzip
import hashlib
import io
import os
import re
import statistics
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
from browsers import open_browser  # noqa: E402

page = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/maker/Tolvane-Maker.html")
size = os.path.getsize(page)
with open_browser("chromium", "/tmp/maker-bench") as b:
    b.get("file://" + page)
    b.script("return new Promise(r => { const t = () => typeof _maker_make === 'function' ? r() : "
             "setTimeout(t, 20); t(); })")
    b.script("const f = document.getElementById('answer'); f.value = 'Navigation-2024';"
             "f.dispatchEvent(new Event('input'));")
    times = b.script("""return (async () => {
      const times = [], button = document.getElementById('make');
      for (let i = 0; i < 22; ++i) {
        const start = performance.now(), made = button.dataset.made;
        button.click();
        while (button.dataset.made === made) await new Promise((r) => setTimeout(r, 0));
        if (document.querySelectorAll('#files a').length !== 6) throw new Error('no links');
        times.push(performance.now() - start);
      }
      return times.slice(1);
    })();""")
    # The sealed grade a keystroke costs: the report for each of these
    # answers, one at a time as typing gives them (a line of verse among
    # them, read against the poems the page carries). The first load of the
    # poems is timed apart.
    grades = b.script("""return (() => {
      document.getElementById('kind-sealed').click();
      const f = document.getElementById('answer'), times = [];
      const answers = ['海上生明月天涯共此时情人怨遥夜', 'Lanterns3Blue42', 'Zq8#xW!p9&Lm2@K',
                       '明月几时有把酒问青天不知天上宫', '灯塔钥匙北石阶下面藏就在边的石'];
      for (let i = 0; i < 21; ++i) {
        f.value = answers[i % answers.length];
        const start = performance.now();
        f.dispatchEvent(new Event('input'));
        times.push(performance.now() - start);
      }
      f.value = 'Navigation-2024';
      document.getElementById('kind-pieces').click();
      f.dispatchEvent(new Event('input'));
      return times;
    })();""")
    # The demo exe as a solver would choose it: unpacked from the page itself.
    verdicts = b.script("""return (async () => {
      const packed = Uint8Array.from(atob(document.getElementById('template-exe').textContent.trim()),
                                     (c) => c.charCodeAt(0));
      const exe = new Uint8Array(await new Response(new Blob([packed]).stream()
        .pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
      const input = document.getElementById('check-files'), list = document.getElementById('checked');
      const times = [];
      for (let i = 0; i < 22; ++i) {
        const files = new DataTransfer();
        files.items.add(new File([exe], 'Tolvane.exe'));
        input.files = files.files;
        const start = performance.now(), count = list.dataset.count;
        input.dispatchEvent(new Event('change'));
        while (list.dataset.count === count) await new Promise((r) => setTimeout(r, 0));
        if (list.querySelector('li').dataset.verdict !== 'genuine') throw new Error('not genuine');
        times.push(performance.now() - start);
      }
      return times.slice(1);
    })();""")
    # A puzzle's files as a solver is handed them: the demo's exe, page,
    # package and NOTICES.txt (the page's own templates), SHA256SUMS, and a
    # zip of them compressed as desktops and forums compress it.
    html = open(page, encoding="utf-8").read()
    made = {}
    deb = re.search(r'id="template-package"[^>]*data-name="([^"]*)"', html)[1]
    for name, element in (("Tolvane.exe", "template-exe"), ("Tolvane.html", "template-page"),
                          (deb, "template-package"), ("NOTICES.txt", "notices")):
        packed = re.search(r'id="%s"[^>]*>([^<]*)<' % element, html)[1]
        made[name] = gzip.decompress(base64.b64decode(packed.strip()))
    made["SHA256SUMS"] = "".join(f"{hashlib.sha256(made[n]).hexdigest()}  {n}\n" for n in sorted(made)).encode()
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in made.items():
            z.writestr("puzzle/" + name, data)
    made["Tolvane-puzzle.zip"] = buffer.getvalue()
    made = {name: base64.b64encode(data).decode() for name, data in made.items()}
    sets = b.script("""return (async () => {
      const given = Object.entries(arguments[0]).map(([name, data]) =>
        new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name));
      const input = document.getElementById('check-files'), list = document.getElementById('checked');
      const times = [];
      for (let i = 0; i < 22; ++i) {
        const files = new DataTransfer();
        for (const file of given) files.items.add(file);
        input.files = files.files;
        const start = performance.now(), count = list.dataset.count;
        input.dispatchEvent(new Event('change'));
        while (list.dataset.count === count) await new Promise((r) => setTimeout(r, 0));
        if (document.getElementById('headline').dataset.verdict !== 'genuine') throw new Error('not genuine');
        times.push(performance.now() - start);
      }
      return times.slice(1);
    })();""", made)
rates = []
for load in range(5):
    with open_browser("chromium", f"/tmp/maker-bench-{load}") as b:
        b.get("file://" + page)
        rates.append(b.script("return new Promise(r => { const t = () => typeof _maker_measure_rate === "
                              "'function' ? r(_maker_measure_rate()) : setTimeout(t, 20); t(); })"))
print(f"Tolvane-Maker.html: {size:,} bytes (goal: at most 600,000)")
print(f"The sealed grade, one answer's report, median of {len(grades) - 1}: {statistics.median(grades[1:]):.1f} ms "
      f"(max {max(grades[1:]):.1f}; the first, with the poems unpacked: {grades[0]:.1f}; goal: at most 50 ms)")
print(f"Make to links ready, the package among them, median of {len(times)}: {statistics.median(times):.1f} ms "
      f"(min {min(times):.1f}, max {max(times):.1f}; goal: median at most 150 ms)")
print(f"Check a file, Tolvane.exe to its verdict, median of {len(verdicts)}: "
      f"{statistics.median(verdicts):.1f} ms (min {min(verdicts):.1f}, max {max(verdicts):.1f}; "
      f"goal: median at most 50 ms)")
print(f"Check a file, a puzzle's six files (a deflated zip among them), median of {len(sets)}: "
      f"{statistics.median(sets):.1f} ms (min {min(sets):.1f}, max {max(sets):.1f}; goal: median at most 50 ms)")
print(f"The device's MD5 rate on five loads: {', '.join(f'{r / 1e6:.2f}' for r in rates)} million/s "
      f"(the largest {max(rates) / min(rates):.2f}x the smallest)")

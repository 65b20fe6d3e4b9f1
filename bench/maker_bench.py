#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Tolvane-Maker.html's figures: its size, and the time from the Make action
to the links being ready (stamping, checking, SHA-256 and the zip), median of
21 makes in headless Chromium, after one to warm up.

usage: bench/maker_bench.py [build/maker/Tolvane-Maker.html]"""
import os
import statistics
import sys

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
        if (document.querySelectorAll('#files a').length !== 5) throw new Error('no links');
        times.push(performance.now() - start);
      }
      return times.slice(1);
    })();""")
print(f"Tolvane-Maker.html: {size:,} bytes (goal: at most 400,000)")
print(f"Make to links ready, median of {len(times)}: {statistics.median(times):.1f} ms "
      f"(min {min(times):.1f}, max {max(times):.1f}; goal: median at most 100 ms)")

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How soon the Linux program draws a key typed while a sealed check runs, in
Xvfb with openbox: a key is sent through XTEST and the window's pixels are
read until they are those of the field with that key in it (as first shown
after a pause, the caret on). Each of TRIES rounds times a 14th key (no check
running) and then a 16th, typed GAP after the 15th, while the check the 15th
started runs. The puzzle is the test suite's sealed one asking ten passes
instead of two, so that the check surely outlasts the key; its answer then
opens nothing, which does not matter here.
(goal: a key drawn within 50 ms while a check runs)
usage: bench/sealed_qt_bench.py [LINUX_BUILD]   (default: build/bench)
Needs Xvfb, openbox and xdotool."""
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from web_bench import sealed_fixture

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/bench"))
TRIES = 15
# Between the 15th key and the 16th: a fast typist's pace, and time enough
# for a check to start.
GAP = 0.010


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """The window's pixels and a keyboard, straight through Xlib and XTEST."""
    Z_PIXMAP, ALL_PLANES = 2, 0xFFFFFFFF

    def __init__(self, display, window):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetSubImage.argtypes = self.x.XGetImage.argtypes + [
            ctypes.POINTER(XImage), ctypes.c_int, ctypes.c_int]
        self.x.XGetSubImage.restype = ctypes.c_void_p
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.d = self.x.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError(f"cannot open display {display}")
        self.window = window
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                                  capture_output=True, text=True, check=True).stdout
        size = dict(line.split("=") for line in geometry.split())
        self.width, self.height = int(size["WIDTH"]), int(size["HEIGHT"])
        self.image = self.x.XGetImage(self.d, window, 0, 0, self.width, self.height,
                                      self.ALL_PLANES, self.Z_PIXMAP)

    def pixels(self):
        self.x.XGetSubImage(self.d, self.window, 0, 0, self.width, self.height, self.ALL_PLANES,
                            self.Z_PIXMAP, self.image, 0, 0)
        image = self.image.contents
        return ctypes.string_at(image.data, image.bytes_per_line * image.height)

    def key(self, name):
        code = self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(name.encode()))
        self.xtest.XTestFakeKeyEvent(self.d, code, True, 0)
        self.xtest.XTestFakeKeyEvent(self.d, code, False, 0)
        self.x.XFlush(self.d)

    def time_key(self, name, shows, timeout=2.0):
        """ms from sending the key to the window's pixels being shows."""
        start = time.perf_counter()
        self.key(name)
        while time.perf_counter() - start < timeout:
            if self.pixels() == shows:
                return (time.perf_counter() - start) * 1000
            time.sleep(0.0005)
        raise RuntimeError(f"the key {name} never showed as expected")


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def slow_seal(seal):
    """The same seal asking ten passes: memory (8 hex digits), then passes."""
    return seal[:8] + "0000000a" + seal[16:]


def main():
    app = os.path.join(BUILD, "app/Tolvane")
    stamp = os.path.join(BUILD, "tools/tolvane-stamp")
    for path in (app, stamp):
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: build the bench preset first")
    fixture = sealed_fixture()
    work = tempfile.mkdtemp(prefix="sealed-qt-bench-")
    program = os.path.join(work, "Tolvane")
    subprocess.run([stamp, "--caption", fixture["SEALED_CAPTION"], "sealed", slow_seal(fixture["SEALED_SEAL"]),
                    fixture["SEALED_UNITS"], app, program], check=True)
    os.chmod(program, 0o755)
    n = 90
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    display = f":{n}"
    os.environ.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=work)
    os.chmod(work, 0o700)
    started = [subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stderr=subprocess.DEVNULL)]
    try:
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                break
            time.sleep(0.05)
        started.append(subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, XDG_CACHE_HOME=work),
                                        stderr=subprocess.DEVNULL))
        time.sleep(0.5)
        started.append(subprocess.Popen([program]))
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 f"^{fixture['SEALED_CAPTION']}$"], capture_output=True, text=True,
                                timeout=20).stdout.split()[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
        time.sleep(0.5)
        screen = Screen(display, int(window))
        for _ in range(13):
            screen.key("m")
        time.sleep(0.5)
        shows = {}
        for units in (14, 15, 16):
            screen.key("m")
            time.sleep(0.25)  # the caret stays on for half a second after a key
            shows[units] = screen.pixels()
        idle, checking = [], []
        for _ in range(TRIES + 1):
            for _ in range(3):  # back to 13, through 15: another check
                screen.key("BackSpace")
            time.sleep(2)
            idle.append(screen.time_key("m", shows[14]))  # nothing runs
            time.sleep(0.25)
            screen.key("m")  # the 15th starts a check
            time.sleep(GAP)
            checking.append(screen.time_key("m", shows[16]))
            time.sleep(2)
        idle, checking = idle[1:], checking[1:]  # the first round warms up
        cpu = cpu_seconds(started[-1].pid)
    finally:
        for process in reversed(started):
            process.terminate()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)
    print(f"a key drawn, from XTEST to the window's pixels, {TRIES} rounds (sealed check at 10 passes):")
    for name, times in (("no check running", idle), ("during a check", checking)):
        print(f"  {name:18} median {statistics.median(times):6.1f} ms, longest {max(times):6.1f} ms")
    print("  (goal: within 50 ms during a check)")
    print(f"the program's processor time over the run, two checks a round: {cpu:.2f} s")


if __name__ == "__main__":
    main()

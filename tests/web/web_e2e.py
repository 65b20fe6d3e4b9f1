#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Tolvane.html in headless Chromium, from file:// (and once over http), as a
person would use it:
keys one at a time, Enter and Escape, a real paste, an input method; the page's layout at a
device pixel ratio of 1.5 and on a 360 x 640 phone; no network request and
nothing on the console; the default error report; and axe-core's accessibility rules, box closed and open.
Prints PASS/FAIL per check; exits 1 if any failed.

  web_e2e.py --page Tolvane.html --error-page error_report_app.html --icon 32.png
             --axe axe.min.js --out DIR [--bridge-page bridge_app.html]
  web_e2e.py --page PAGE --accepts ANSWER --rejects TEXT   (a custom puzzle)
             [--message-holds WORDS] [--keys-during-check]  (its box, its typing)
  web_e2e.py --page PAGE --busy-pointer TEXT   (a long check's busy pointer)"""
import argparse
import base64
import json
import os
import pathlib
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from browsers import served  # noqa: E402

ANSWER = "Tolvane-Demo-15"
MESSAGE = "请把答案回复到论坛公众号！"
results = {"passed": 0, "failed": 0}


def check(description, ok, detail=""):
    results["passed" if ok else "failed"] += 1
    print(("PASS " if ok else "FAIL ") + description + (f" ({detail})" if detail else ""),
          flush=True)
    return ok


class Page:
    """One Chromium with one page, and what a test asks of them."""

    def __init__(self, url, scale=None, phone=False, touch=False):
        options = webdriver.ChromeOptions()
        self.profile = tempfile.mkdtemp(prefix="tolvane-chromium-")
        for arg in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--disable-quic", "--window-size=800,600",
                    f"--user-data-dir={self.profile}"]:
            options.add_argument(arg)
        if scale:
            options.add_argument(f"--force-device-scale-factor={scale}")
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        if phone:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True})
        if touch:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.url = url
        self.driver.get(url)
        self.wait(lambda: self.js("return document.activeElement.tagName") == "INPUT", 10)
        # Count every box the page ever opens.
        self.js("""window.boxesSeen = 0;
          new MutationObserver(ms => ms.forEach(m => m.addedNodes.forEach(n => {
            if (n.tagName === 'DIALOG') window.boxesSeen++; })))
            .observe(document.body, {childList: true});""")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, condition, timeout=3):
        end = time.time() + timeout
        while time.time() < end:
            if condition():
                return True
            time.sleep(0.02)
        return condition()

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def boxes(self):
        return self.js("return window.boxesSeen")

    def open_box(self):
        return self.js("""const d = document.querySelector('dialog[open]');
          if (!d) return null;
          const r = d.getBoundingClientRect();
          return {title: d.querySelector('h1').textContent, text: d.querySelector('p').textContent,
                  lang: d.querySelector('p').lang,
                  buttons: [...d.querySelectorAll('button')].map(b => b.textContent),
                  icon: !!d.querySelector('.error-icon'), modal: d.matches(':modal'),
                  focus: document.activeElement.textContent, x: r.x, y: r.y,
                  right: r.right, bottom: r.bottom, cx: r.x + r.width / 2, cy: r.y + r.height / 2,
                  vw: innerWidth, vh: innerHeight};""")

    def field(self):
        return self.js("""const f = document.querySelector('input');
          return {value: f.value, focused: document.activeElement === f};""")

    def paste(self, text, then=""):
        """Pastes TEXT, and types THEN in the same action, a key or two after it."""
        self.js("return navigator.clipboard.writeText(arguments[0])", text)
        chain = ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL)
        (chain.send_keys(then) if then else chain).perform()

    def clear(self):
        self.js("const f = document.querySelector('input'); f.focus(); f.select();")
        self.keys(Keys.DELETE)

    def requests(self):
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def close(self):
        # Whatever the page said on the console is a fault.
        log = [e["message"] for e in self.driver.get_log("browser")]
        check(f"nothing on the console ({self.url.split('/')[-1]} over {self.url.split(':')[0]})",
              not log, str(log)[:300])
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


def type_answer(page, answer, title):
    """Key by key: no box before the last key, exactly one after it."""
    seen = page.boxes()
    early = []
    for i, key in enumerate(answer[:-1]):
        page.keys(key)
        if page.boxes() != seen:
            early.append(i + 1)
    time.sleep(0.2)
    check(f"no box before the {len(answer)}th key", not early and page.boxes() == seen,
          f"a box after key {early}" if early else "")
    page.keys(answer[-1])
    page.wait(lambda: page.open_box() is not None)
    box = page.open_box()
    time.sleep(0.2)
    check("exactly one box after the last key", page.boxes() == seen + 1,
          f"{page.boxes() - seen} boxes")
    if box:
        check(f"the box is titled {title!r}", box["title"] == title, box["title"])
    return box


def close_box(page, key=Keys.ENTER):
    page.keys(key)
    gone = page.wait(lambda: page.open_box() is None)
    field = page.field()
    check(f"{'Enter' if key == Keys.ENTER else 'Escape'} closes the box; the field has the "
          "focus again, its text kept", gone and field["focused"] and field["value"] != "",
          str(field))


def whole_on_screen(page, name, shot):
    page.driver.save_screenshot(shot)
    rect = page.js("""const r = document.querySelector('main').getBoundingClientRect(),
      c = document.querySelector('.form .caption').getBoundingClientRect();
      return [r.x, c.top, r.right, r.bottom, innerWidth, innerHeight, devicePixelRatio];""")
    x, y, right, bottom, vw, vh, ratio = rect
    check(f"{name}: the panel and its title bar are whole on screen (dpr {ratio})",
          x >= 0 and y >= 0 and right <= vw and bottom <= vh, str(rect))
    page.js("document.querySelector('input').focus()")
    page.paste(ANSWER)
    page.wait(lambda: page.open_box() is not None)
    box = page.open_box()
    page.driver.save_screenshot(shot.replace(".png", "-box.png"))
    check(f"{name}: the box is whole on screen", box is not None and box["x"] >= 0 and
          box["y"] >= 0 and box["right"] <= box["vw"] and box["bottom"] <= box["vh"], str(box))
    close_box(page)


def run_axe(page, axe, when):
    page.js(open(axe).read())
    result = page.driver.execute_async_script(
        "const done = arguments[0]; axe.run(document).then(r => done(r.violations.map("
        "v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))))")
    check(f"axe-core finds no violation {when}", result == [], "; ".join(result))


def main_tests(args):
    os.makedirs(args.out, exist_ok=True)
    url = "file://" + os.path.abspath(args.page)
    page = Page(url)
    d = page.driver

    # The form and its field.
    check("the page's title is the form's caption", d.title == "Quendral", d.title)
    csp = page.js("return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
    check("the page allows no form to send anything and no other base for its links",
          "form-action 'none'" in csp and "base-uri 'none'" in csp, csp)
    injected = page.js("""const s = document.createElement('script');
      s.textContent = 'window.injected = 1'; document.body.append(s); s.remove();
      return [window.injected === undefined, document.querySelectorAll('script[type]').length];""")
    refused = [e["message"] for e in d.get_log("browser")]
    check("only the page's own script runs (its hash), not one put in later; the program is a data block",
          "'unsafe-inline'" not in csp and "'sha256-" in csp and injected == [True, 1]
          and len(refused) == 1 and "Content Security Policy" in refused[0], [csp, injected, refused])
    bar = page.js("""const c = document.querySelector('.form .caption').getBoundingClientRect(),
      m = document.querySelector('main').getBoundingClientRect();
      return [c.bottom - m.top, c.width - m.width, c.top, c.height,
              document.querySelector('.form .caption').textContent];""")
    check("the caption is shown above the window's area, as its title bar, whole on screen",
          abs(bar[0]) < 1 and 0 <= bar[1] <= 3 and bar[2] >= 0 and bar[3] > 10 and bar[4] == "Quendral", bar)
    form = page.js("""const m = document.querySelector('main'), f = m.querySelector('input');
      const r = m.getBoundingClientRect(), q = f.getBoundingClientRect();
      const probe = document.createElement('div'); probe.style.background = 'ButtonFace';
      document.body.append(probe); const face = getComputedStyle(probe).backgroundColor;
      probe.remove();
      return {w: r.width, h: r.height, cx: r.x + r.width / 2, cy: r.y + r.height / 2,
        vw: innerWidth, vh: innerHeight, field: [q.x - r.x, q.y - r.y, q.width, q.height],
        bg: getComputedStyle(m).backgroundColor, face: face,
        font: getComputedStyle(m).fontFamily, size: getComputedStyle(m).fontSize,
        lang: document.documentElement.lang, label: f.getAttribute('aria-label'),
        type: f.type, attrs: ['autocomplete', 'autocapitalize', 'autocorrect', 'spellcheck']
          .map(a => f.getAttribute(a)), maxLength: f.maxLength,
        icon: document.querySelector('link[rel=icon]').href};""")
    check("the panel is 265 x 39 CSS pixels", (form["w"], form["h"]) == (265, 39), str(form))
    check("the panel is centred in the viewport",
          abs(form["cx"] - form["vw"] / 2) <= 1 and abs(form["cy"] - form["vh"] / 2) <= 1)
    check("the field is at 8, 8, 247 x 21", form["field"] == [8, 8, 247, 21], str(form["field"]))
    check("the panel is button-face coloured", form["bg"] == form["face"], form["bg"])
    check("font: Tahoma at 11 px, the platform's sans-serif after it",
          form["font"].startswith('Tahoma') and "sans-serif" in form["font"] and
          form["size"] == "11px", form["font"] + " " + form["size"])
    check("the field has the focus when the page opens", page.field()["focused"])
    check("the field is a plain text input with an accessible name, no length limit",
          form["type"] == "text" and form["label"] and form["maxLength"] == -1, str(form))
    check("the field's accessible name is the form description's", form["label"] == "Answer", form["label"])
    check("no automatic completion, capitalisation, correction or spell-checking",
          form["attrs"] == ["off", "off", "off", "false"], str(form["attrs"]))
    check("the page declares its language", bool(form["lang"]), form["lang"])
    icon = base64.b64decode(form["icon"].split(",", 1)[1])
    check("the page's icon is MAINICON's picture", icon == open(args.icon, "rb").read())
    run_axe(page, args.axe, "with the box closed")

    # Typing, the box, Enter and Escape.
    box = type_answer(page, ANSWER, "Tolvane")
    if box:
        check("the box shows the success message", box["text"] == MESSAGE, box["text"])
        check("its text is read aloud as Chinese", box["lang"] == "zh-CN", box["lang"])
        check("one button, OK, with the focus", box["buttons"] == ["OK"] and box["focus"] == "OK")
        check("no icon", not box["icon"])
        check("modal to the whole page (:modal)", box["modal"])
        check("centred in the viewport", abs(box["cx"] - box["vw"] / 2) <= 1 and
              abs(box["cy"] - box["vh"] / 2) <= 1, str(box))
        before = page.field()["value"]
        page.keys("x")
        check("the field takes no input while the box is open", page.field()["value"] == before)
        d.save_screenshot(os.path.join(args.out, "box.png"))
        run_axe(page, args.axe, "with the box open")
        close_box(page)
    page.keys("x")
    time.sleep(0.3)
    check("a sixteenth key shows nothing", page.open_box() is None)
    seen = page.boxes()
    page.keys(Keys.BACKSPACE)
    page.wait(lambda: page.open_box() is not None)
    check("deleting it shows the box again", page.boxes() == seen + 1)
    close_box(page, Keys.ESCAPE)

    # A page script calling the program's change entry with values that are no
    # field's number (once, an address): ignored, and the page still answers.
    page.clear()
    page.keys(ANSWER)
    page.wait(lambda: page.open_box() is not None)
    close_box(page)
    seen = page.boxes()
    thrown = page.js("""try { for (const v of [-1, 1, 7, 65536, 0x41414141, 2147483647])
        Module._tolvane_field_changed(v); return null; } catch (e) { return String(e); }""")
    time.sleep(0.3)
    check("foreign values to the change entry: ignored, no error", thrown is None and
          page.boxes() == seen, str(thrown))
    page.clear()
    page.keys(ANSWER)
    check("and the page still answers", page.wait(lambda: page.open_box() is not None))
    close_box(page)

    # Pastes, line breaks as the Windows edit control takes them, a wrong text.
    for text, boxes in [(ANSWER, 1), (ANSWER + "\n", 1), (ANSWER + "\r\nnext line", 1),
                        ("first line\n" + ANSWER, 0), ("Tolvane-Demo-16", 0)]:
        page.clear()
        seen = page.boxes()
        page.paste(text)
        page.wait(lambda: page.open_box() is not None, 1 if boxes else 0.5)
        time.sleep(0.2)
        check(f"pasting {text!r} shows {boxes} box(es)", page.boxes() == seen + boxes,
              f"field {page.field()['value']!r}")
        if page.open_box():
            close_box(page)

    # An input method: nothing while it composes, the check once it commits.
    page.clear()
    page.keys(ANSWER[:-1])
    seen = page.boxes()
    d.execute_cdp_cmd("Input.imeSetComposition",
                      {"text": ANSWER[-1], "selectionStart": 1, "selectionEnd": 1})
    time.sleep(0.3)
    check("an input method composing the last character shows nothing",
          page.boxes() == seen and page.field()["value"] == ANSWER)
    d.execute_cdp_cmd("Input.insertText", {"text": ANSWER[-1]})
    page.wait(lambda: page.open_box() is not None)
    time.sleep(0.2)
    check("its commit shows the box once", page.boxes() == seen + 1)
    if page.open_box():
        close_box(page)

    # (Chromium's own pages, chrome://, load at its start.)
    requests = [u for u in page.requests() if not u.startswith(("data:", "chrome:"))]
    check("no network request beyond the page itself", requests == [url], str(requests))
    page.close()

    # From a web server, as it is published.
    server, http_url = served(args.page)
    page = Page(http_url)
    type_answer(page, ANSWER, "Tolvane") and close_box(page)
    page.close()
    server.shutdown()

    # A renamed copy: the title rule applied to the page's file name.
    renamed = os.path.join(args.out, "TOLVANE.Final.html")
    shutil.copy(args.page, renamed)
    page = Page("file://" + renamed)
    type_answer(page, ANSWER, "Tolvane") and close_box(page)
    page.close()

    # Layout at a device pixel ratio of 1.5 and on a phone.
    page = Page(url, scale=1.5)
    whole_on_screen(page, "device pixel ratio 1.5", os.path.join(args.out, "dpr-1.5.png"))
    page.close()
    page = Page(url, phone=True)
    whole_on_screen(page, "a 360 x 640 phone", os.path.join(args.out, "phone.png"))
    page.close()

    # A finger: text a phone does not zoom into, a button a finger can hit.
    # With a mouse the window keeps its own size and font.
    sizes = ("const f = document.querySelector('.form input'), s = getComputedStyle(f);"
             "return [matchMedia('(pointer: coarse)').matches, parseFloat(s.fontSize),"
             " f.getBoundingClientRect().height]")
    page = Page(url)
    check("with a mouse: the field's text 11 px, the field 21 px tall", page.js(sizes) == [False, 11, 21],
          page.js(sizes))
    page.close()
    page = Page(url, phone=True, touch=True)
    coarse, font, height = page.js(sizes)
    check(f"with a finger: the field's text at least 16 px ({font}), the field at least 44 px ({height})",
          coarse and font >= 16 and height >= 44)
    if type_answer(page, ANSWER, "Tolvane"):
        button = page.js("return document.querySelector('dialog[open] button').getBoundingClientRect().height")
        check(f"with a finger: the box's button at least 44 px tall ({button})", button >= 44)
        page.driver.save_screenshot(os.path.join(args.out, "finger.png"))
        close_box(page)
    page.close()

    # The default error report: a case mapping that fails once.
    page = Page("file://" + os.path.abspath(args.error_page))
    box = type_answer(page, "Tolvane-Demo-16", "error_report_app")
    if box:
        check("the error's message", box["text"] == "System Error.  Code: 5.\nAccess is denied.",
              repr(box["text"]))
        check("an error icon and OK", box["icon"] and box["buttons"] == ["OK"])
        check("an English text takes the page's language", box["lang"] == "", box["lang"])
        d = page.driver
        d.save_screenshot(os.path.join(args.out, "error.png"))
        close_box(page)
    page.keys(Keys.BACKSPACE, "5")
    page.wait(lambda: page.open_box() is not None)
    box = page.open_box()
    check("the page goes on: the answer brings its box", box is not None and
          box["text"] == MESSAGE)
    page.close()


SENT = [0x41, 0xD800, 0xD83D, 0xDE00, 0x4E2D, 0xDFFF, 0x7A]  # as bridge_app.cpp sends it


def describe(units):
    """What bridge_app shows for a text it read."""
    head = f"{len(units)} units (length {len(units)}):"
    if len(units) <= 32:
        return head + "".join(f" {u:04X}" for u in units)
    return head + f" sum {sum((i + 1) * u for i, u in enumerate(units)) % 2**32}"


def bridge_tests(args):
    """Texts cross the bridge unit for unit, both ways; the title comes from
    the page's address (percent-encoded) and its lower-case mapping."""
    folder = tempfile.mkdtemp(prefix="tolvane-bridge-")
    copy = os.path.join(folder, "\u00C9COLE.Probe.html")
    shutil.copy(args.bridge_page, copy)
    page = Page(pathlib.Path(copy).as_uri())

    def units_of_field():
        return page.js("""const v = document.querySelector('input').value;
          return Array.from({length: v.length}, (_, i) => v.charCodeAt(i));""")

    def set_field(units):
        page.js("""const f = document.querySelector('input'); let v = '';
          for (const u of arguments[0]) v += String.fromCharCode(u);
          f.value = v; f.dispatchEvent(new InputEvent('input'));""", units)
        page.wait(lambda: page.open_box() is not None)
        box = page.open_box()
        page.js("document.querySelector('dialog[open]')?.close()")
        return box

    box = set_field([ord(c) for c in "send"])
    check("program to page: the field holds what the program sent, unit for unit",
          units_of_field() == SENT, str(units_of_field()))
    check("and the program reads it back the same",
          box is not None and box["text"] == describe(SENT), box and box["text"])
    check("the title comes from the page's percent-encoded name, lower-cased by the page",
          box is not None and box["title"] == "\u00C9cole", box and box["title"])
    for name, units in [
        ("lone and paired surrogates", [0xDC00, 0xE9, 0xD83D, 0xDE00, 0xDBFF]),
        ("70,001 units of every kind",
         [0x20 + (i * 7919) % 0xFFD0 for i in range(70001)]),
    ]:
        box = set_field(units)
        check(f"page to program: {name}", box is not None and box["text"] == describe(units),
              box and box["text"][:80])
    page.close()
    shutil.rmtree(folder, ignore_errors=True)


def custom_puzzle(args):
    page = Page("file://" + os.path.abspath(args.page))
    page.paste(args.accepts)
    check("the custom puzzle's page accepts its answer",
          page.wait(lambda: page.open_box() is not None, 10))
    box = page.open_box()
    if args.message_holds:
        check(f"its box shows the message ({args.message_holds!r})",
              box is not None and args.message_holds in box["text"], box and box["text"])
    if box:
        close_box(page)
    for text in args.rejects:
        page.clear()
        seen = page.boxes()
        page.paste(text)
        time.sleep(0.5)
        check(f"and rejects {text!r}", page.boxes() == seen)
    if args.keys_during_check:
        # The answer, and at once a space while its check runs: the answer
        # was in the field, and the box opens all the same. The space landed
        # in the field, not on the box's button: it came before the box.
        page.clear()
        page.paste(args.accepts, then=" ")
        check("the answer followed at once by a space opens the box",
              page.wait(lambda: page.open_box() is not None, 10))
        if page.open_box():
            close_box(page)
        value = page.field()["value"]
        check("and the space is in the field, after the answer", value == args.accepts + " ", value)
        # A wrong answer's check starts; twenty keys follow at full speed.
        page.clear()
        page.paste(args.rejects[0])
        page.keys("abcdefghijklmnopqrst")
        time.sleep(1)
        value = page.field()["value"]
        check("twenty keys typed during a check all landed", value == args.rejects[0] + "abcdefghijklmnopqrst",
              value)
    page.close()


def busy_pointer(args):
    """A check that runs long (a page whose seal asks ten passes): the busy
    pointer shows over the field once it has run a while, and goes when the
    check is done; a wrong answer still gets no box. On a phone, which shows
    no pointer, a ring around the field says the same."""
    for phone in (False, True):
        page = Page("file://" + os.path.abspath(args.page), phone=phone, touch=phone)
        label = "on a phone, " if phone else ""
        sign = ("return getComputedStyle(document.querySelector('input')).outlineStyle" if phone else
                "return getComputedStyle(document.querySelector('input')).cursor")
        busy = "dashed" if phone else "progress"
        what = "a ring around the field" if phone else "the busy pointer"
        check(f"{label}{what}: not there before a check", page.js(sign) != busy, page.js(sign))
        page.paste(args.busy_pointer)
        check(f"{label}{what} shows while a long check runs", page.wait(lambda: page.js(sign) == busy, 5))
        check(f"{label}and goes once it is done", page.wait(lambda: page.js(sign) != busy, 20))
        check(f"{label}a wrong answer still gets no box", page.boxes() == 0)
        page.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--error-page")
    parser.add_argument("--bridge-page")
    parser.add_argument("--icon")
    parser.add_argument("--axe")
    parser.add_argument("--out")
    parser.add_argument("--accepts")
    parser.add_argument("--rejects", action="append", default=[])
    parser.add_argument("--message-holds")
    parser.add_argument("--keys-during-check", action="store_true")
    parser.add_argument("--busy-pointer", metavar="TEXT", help="paste TEXT and watch the pointer")
    args = parser.parse_args()
    if args.busy_pointer:
        busy_pointer(args)
    elif args.accepts:
        custom_puzzle(args)
    else:
        main_tests(args)
        if args.bridge_page:
            bridge_tests(args)
    print(f"{results['passed']} passed, {results['failed']} failed")
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Tolvane-Maker.html as an author uses it, in Chromium, Firefox ESR and
WebKitGTK: type an answer key by key, make, download every file, try the made
page. The downloads are the native stamper's files byte for byte (the files
make-puzzle.sh makes), SHA256SUMS is sha256sum's, the zip is sound. In
Chromium also: from a local HTTP server, no network request, nothing of the
answer stored, in the address or on the console, each warning, both
languages, the strength rows held to the digest tool's figures, a damaged
template refused, the field masked where the style is
missing, the zip the same in another time zone,
a phone's screen, a messaging app's browser, and axe-core. In every engine a
sealed puzzle, made, tried and checked. And the solver's
page, typed key by key, in Firefox and WebKitGTK. In every engine, nothing of
the answer stays in the program's memory; in Firefox, the browser does not
offer to save it as a password.

usage: maker_e2e.py --maker PAGE --stamper TOLVANE-STAMP --digests-tool TOLVANE-DIGESTS
                    --exe DEMO.exe --page DEMO.html
                    --notices NOTICES.txt --axe axe.min.js --out DIR [--engines a,b,c]"""
import argparse
import hashlib
import os
import shutil
import re
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from browsers import open_browser, served  # noqa: E402

# Its piece "Info" is in the demo exe by chance: every Windows program's
# version record names its "StringFileInfo" and "VarFileInfo" (in UTF-16).
ANSWER = "Navigation-Info"
DEMO = "Tolvane-Demo-15"
FAILS = []


def check(what, good, detail=""):
    print(("PASS " if good else "FAIL ") + what + (f" ({detail})" if detail and not good else ""))
    if not good:
        FAILS.append(what)
    return good


def wait(condition, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return condition()


def digests(answer):
    """The three digests, computed here: each piece folded, MD5, in its case."""
    raw = answer.encode("utf-16-le")
    units = [int.from_bytes(raw[i:i + 2], "little") for i in range(0, len(raw), 2)]
    fold = lambda start, end: bytes(u if u < 0x80 else 0x3F for u in units[start:end])
    return [hashlib.md5(fold(0, 7)).hexdigest().upper(), hashlib.md5(fold(7, 11)).hexdigest(),
            hashlib.md5(fold(11, 15)).hexdigest()]


CAPTION, MESSAGE = "Lantern 3", "Well done! Send your answer to the puzzle thread."
# The longest words there is room for, with an emoji, a right-to-left word and
# a line break: 40 and 120 UTF-16 units.
LONG_WORDS = ("Lantern 3, the long way round: a caption",
              "Well done, you found it! \U0001F3EE\nSay \u05E9\u05DC\u05D5\u05DD (shalom) and send the answer "
              "to the puzzle thread by the end of the week. Thanks!!!")


def stamped(args, template, answer, folder, words=()):
    """TEMPLATE stamped with ANSWER's digests (and WORDS, a caption and a
    message) by the stamper, into FOLDER."""
    out = os.path.join(folder, os.path.basename(template))
    if os.path.exists(out):
        os.remove(out)
    caption_message = ["--caption", words[0], "--message", words[1]] if words else []
    subprocess.run([args.stamper, *caption_message, *digests(answer), template, out], check=True)
    return open(out, "rb").read()


def native_files(args, answer, work, options=()):
    """What tolvane-make, which make-puzzle.sh runs, makes of the demo
    templates for this answer: {name: bytes}."""
    templates, out = tempfile.mkdtemp(dir=work), tempfile.mkdtemp(dir=work)
    for name, path in (("Tolvane.exe", args.exe), ("Tolvane.html", args.page), ("NOTICES.txt", args.notices),
                       (os.path.basename(args.package), args.package)):
        shutil.copy(path, os.path.join(templates, name))
    subprocess.run([args.make_tool, "--out", out, "--template", templates, *options], input=answer.encode(),
                   capture_output=True, check=True)
    return {name: open(os.path.join(out, name), "rb").read() for name in os.listdir(out)}


def fingerprint(digits, caption, message):
    """A puzzle's fingerprint, by its definition: the first 16 hex digits of
    the SHA-256 of its digits and words, NUL between, in four groups."""
    whole = hashlib.sha256("".join(digits).encode() + b"\0" + caption.encode() + b"\0" + message.encode())
    hex16 = whole.hexdigest()[:16].upper()
    return "-".join(hex16[i:i + 4] for i in range(0, 16, 4))


def set_words(b, caption, message):
    """The author's words typed over the defaults, key by key."""
    for field, text in (("caption", caption), ("message", message)):
        b.script(f"const f = document.getElementById('{field}'); f.value = ''; f.dispatchEvent(new Event('input'));")
        b.send_keys(field, text)


def make(b, answer, allow_any_text=False):
    """Types the answer key by key and makes; the page's verdict."""
    b.script("const f = document.getElementById('answer'); f.value = ''; f.dispatchEvent(new Event('input'));")
    b.send_keys("answer", answer)
    if allow_any_text:
        b.click("any-text")
    made = b.script("return document.getElementById('make').dataset.made || '0'")
    b.click("make")
    wait(lambda: b.script("return document.getElementById('make').dataset.made || '0'") != made)
    return b.script("""return {ok: !document.getElementById('files-part').hidden,
      faults: [...document.querySelectorAll('#faults li')].map(li => li.textContent),
      notes: [...document.querySelectorAll('#notes li')].map(li => li.textContent),
      files: [...document.querySelectorAll('#files a')].map(a => a.dataset.file)}""")


# Whether the program's whole memory holds any of NEEDLES (lists of bytes).
HEAP_HOLDS = """const heap = HEAPU8;
  return arguments[0].filter((needle) => {
    for (let i = heap.indexOf(needle[0]); i !== -1; i = heap.indexOf(needle[0], i + 1)) {
      let j = 1;
      while (j < needle.length && heap[i + j] === needle[j]) ++j;
      if (j === needle.length) return true;
    }
    return false;
  }).length > 0;"""


def left_in_memory(b, answer):
    """The answer, or its first piece, in UTF-16LE or UTF-8, anywhere in the
    program's memory."""
    needles = [list(text.encode(form)) for text in (answer, answer[:7]) for form in ("utf-16-le", "utf-8")]
    return b.script(HEAP_HOLDS, needles)


def password_offered(b):
    """Firefox's offer to save a password, for the page shown."""
    return b.browser_script("return !!PopupNotifications.getNotification('password', gBrowser.selectedBrowser)")


def author_run(args, engine, url, label):
    """Type, make, download every file, compare; try the made page."""
    work = tempfile.mkdtemp(prefix=f"maker-{engine}-")
    downloads = os.path.join(work, "downloads")
    with open_browser(engine, downloads) as b:
        b.get(url)
        wait(lambda: b.script("return typeof _maker_make === 'function' && "
                              "document.activeElement.id === 'answer'"))
        check(f"{label}: the answer field has the focus", b.script("return document.activeElement.id") == "answer")
        # A text field masked by style: no password field for the browser to
        # save, and nothing for a phone's keyboard to learn or correct.
        check(f"{label}: the field is masked text, no autocomplete, correction or capitals", b.script(
            """const f = document.getElementById('answer'); return f.type === 'text' &&
               getComputedStyle(f).webkitTextSecurity === 'disc' &&
               f.autocomplete === 'off' && f.getAttribute('autocapitalize') === 'off' &&
               f.getAttribute('autocorrect') === 'off' && f.spellcheck === false && !f.name"""))
        words = b.script("return [document.getElementById('caption').value, document.getElementById('message').value]")
        check(f"{label}: the words are the demo's until the author changes them",
              words == ["Quendral", "请把答案回复到论坛公众号！"], words)
        set_words(b, CAPTION, MESSAGE)
        preview = b.script("return [document.getElementById('preview-caption').textContent,"
                           " document.getElementById('preview-message').textContent]")
        check(f"{label}: the preview shows the author's words", preview == [CAPTION, MESSAGE], preview)
        button_at = b.script("return document.getElementById('make').getBoundingClientRect().top + scrollY")
        result = make(b, ANSWER)
        moved = b.script("return document.getElementById('make').getBoundingClientRect().top + scrollY")
        check(f"{label}: the Make button stays where it was ({button_at} px, then {moved} px)",
              abs(moved - button_at) < 0.5)
        check(f"{label}: the count says 15", "15" in b.script("return document.getElementById('count').textContent"))
        check(f"{label}: one primary download, the zip, above the single files", b.script(
            "const a = document.getElementById('everything'); return a.dataset.file === 'Tolvane-puzzle.zip'"
            " && !!a.href && a.compareDocumentPosition(document.getElementById('single-files')) === 4"))
        check(f"{label}: made", result["ok"], result["faults"])
        csp = b.script("return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
        check(f"{label}: only the page's own scripts and styles may run (their hashes), no form sends",
              "'unsafe-inline'" not in csp and "'sha256-" in csp and "form-action 'none'" in csp
              and "base-uri 'none'" in csp, csp)
        shown = b.script("return document.getElementById('fingerprint').textContent")
        check(f"{label}: the puzzle's fingerprint is shown, as its digests and words give it",
              shown == fingerprint(digests(ANSWER), CAPTION, MESSAGE), shown)
        check(f"{label}: the chance piece is noted, not failed",
              any("Tolvane.exe holds piece 3" in n and "chance" in n for n in result["notes"]),
              result["notes"])
        for name in result["files"]:
            b.click_css(f'#files a[data-file="{name}"]')
            time.sleep(0.4)
        got = {name: b.wait_for_download(name) for name in result["files"]}
        deb = os.path.basename(args.package)
        check(f"{label}: six files downloaded, the package among them",
              len(got) == 6 and all(got.values()) and deb in got, got)
        if all(got.values()) and deb in got:
            data = {name: open(path, "rb").read() for name, path in got.items()}
            for name, template in (("Tolvane.exe", args.exe), ("Tolvane.html", args.page), (deb, args.package)):
                check(f"{label}: {name} is the demo build's stamped with the digests and words, byte for byte",
                      data[name] == stamped(args, template, ANSWER, work, (CAPTION, MESSAGE)))
            check(f"{label}: NOTICES.txt is the build's", data["NOTICES.txt"] == open(args.notices, "rb").read())
            sums = subprocess.run(["sha256sum", "NOTICES.txt", "Tolvane.exe", "Tolvane.html", deb],
                                  cwd=os.path.dirname(got["Tolvane.exe"]), capture_output=True).stdout
            check(f"{label}: SHA256SUMS is sha256sum's", data["SHA256SUMS"] == sums)
            native = native_files(args, ANSWER, work, ("--caption", CAPTION, "--message", MESSAGE))
            check(f"{label}: every file is make-puzzle.sh's for the same answer and words, byte for byte",
                  sorted(native) == sorted(n for n in data if n != "Tolvane-puzzle.zip")
                  and all(data[n] == native[n] for n in native), sorted(native))
            zip_path = got["Tolvane-puzzle.zip"]
            check(f"{label}: the zip passes unzip -t", subprocess.run(["unzip", "-tq", zip_path],
                                                                       capture_output=True).returncode == 0)
            with zipfile.ZipFile(zip_path) as z:
                check(f"{label}: the zip holds the four files, as they are",
                      all(z.read(n) == data[n] for n in ["Tolvane.exe", "Tolvane.html", "NOTICES.txt", "SHA256SUMS"]))
            for name, blob in data.items():
                for form in ("utf-8", "utf-16-le"):
                    check(f"{label}: {name} does not hold the answer ({form})", ANSWER.encode(form) not in blob)
        check(f"{label}: nothing of the answer in the program's memory after Make",
              not left_in_memory(b, ANSWER))
        if engine == "firefox":
            check(f"{label}: Firefox does not offer to save the answer", not password_offered(b))
        check(f"{label}: nothing stored, nothing in the address", b.script(
            """return localStorage.length === 0 && sessionStorage.length === 0 && document.cookie === ''
               && !location.search && !location.hash""") is True)
        try_url = b.script("return document.getElementById('try').href")
        check(f"{label}: a link to try the made page", try_url.startswith("blob:"))
        if engine == "chromium":
            log = str(b.driver.get_log("browser"))
            check(f"{label}: nothing on the console", log == "[]", log[:300])
        if engine == "chromium" and url.startswith("file:"):
            requests = [e for e in b.driver.get_log("performance") if "Network.requestWillBeSent" in e["message"]]
            external = [e for e in requests if "file://" not in e["message"] and '"url":"blob:' not in e["message"]
                        and '"url":"data:' not in e["message"]]
            check(f"{label}: no network request", not external, external[:1])
        b.get(try_url)
        if engine == "firefox":
            check(f"{label}: nor once the page is left", not password_offered(b))
        solver_run(b, label + ", the made page", ANSWER, accepts=True, words=(CAPTION, MESSAGE))
        # Made again, then cleared as a person clears it, key by key: the
        # files go with the answer, and nothing of it stays in memory.
        b.get(url)
        wait(lambda: b.script("return typeof _maker_make === 'function'"))
        check(f"{label}: made again", make(b, ANSWER)["ok"])
        b.script("const f = document.getElementById('answer'); f.focus();"
                 "f.setSelectionRange(f.value.length, f.value.length);")
        for _ in ANSWER:
            b.send_active("\ue003")  # Backspace
        check(f"{label}: the field is cleared", b.script("return document.getElementById('answer').value") == "")
        gone = ("return document.getElementById('files-part').hidden && !document.getElementById('try').href"
                " && !document.getElementById('everything').href")
        check(f"{label}: a changed answer takes the made files away", b.script(gone))
        check(f"{label}: nothing of the answer in the program's memory once cleared",
              not left_in_memory(b, ANSWER))
        check(f"{label}: once cleared, no digest is left in the page",
              b.script("return document.querySelectorAll('#digests li').length === 0"
                       " && !document.getElementById('digests').textContent"))
        # So does a change of the words.
        check(f"{label}: made once more", make(b, ANSWER)["ok"])
        b.send_keys("message", "!")
        check(f"{label}: a changed message takes the made files away", b.script(gone))
    return work


def solver_run(b, label, answer, accepts=True, words=None):
    """The solver's page typed key by key: the box after the last key, Enter
    closes it, a sixteenth key shows nothing, deleting it brings the box.
    WORDS: the caption and message it must show."""
    wait(lambda: b.script("return document.activeElement && document.activeElement.tagName === 'INPUT'"))
    b.script("window.boxesSeen = 0; new MutationObserver(() => { if (document.querySelector('dialog[open]'))"
             " window.boxesSeen++; }).observe(document.body, {subtree: true, attributes: true,"
             " attributeFilter: ['open']});")
    for key in answer[:-1]:
        b.send_active(key)
    time.sleep(0.3)
    check(f"{label}: no box before the last key", not b.script("return !!document.querySelector('dialog[open]')"))
    b.send_active(answer[-1])
    opened = wait(lambda: b.script("const d = document.querySelector('dialog[open]');"
                                   "return d && d.querySelector('h1').textContent"), 5)
    if not accepts:
        return check(f"{label}: no box for {answer}", not opened)
    # Titled with the page's file name, "Tolvane" (a page tried from its blob:
    # address has none of its own, and is named as the program is).
    check(f"{label}: the box opens after the last key", bool(opened))
    check(f"{label}: titled Tolvane", opened == "Tolvane", opened)
    if words:
        shown = b.script("return [document.title, document.querySelector('dialog[open] p').textContent]")
        check(f"{label}: the author's caption and message", shown == list(words), shown)
    b.send_active("\ue007")  # Enter
    check(f"{label}: Enter closes it", wait(lambda: not b.script("return !!document.querySelector('dialog[open]')"), 5))
    b.send_active("x")
    time.sleep(0.4)
    check(f"{label}: a sixteenth key shows nothing", not b.script("return !!document.querySelector('dialog[open]')"))
    b.send_active("\ue003")  # Backspace
    check(f"{label}: deleting it brings the box again",
          wait(lambda: b.script("return !!document.querySelector('dialog[open]')"), 5))
    b.send_active("\ue007")


def strength_rows(args, b):
    """The page's rows for a strong answer, one with a weak piece and an all
    Chinese one, against what the digest tool prints for them: each piece's
    characters and its time on one GPU, the verdict; bars by the GPU's time;
    no exponent anywhere."""
    bars = {}
    for answer in ["Zq8#xW!p9&Lm2@K", "Navigation-2024", "请把答案回复到论坛公众号的谜底", "Lanterns3Blue42",
                   "\U0001F98Afoxes-in-snow"]:
        b.script("const f = document.getElementById('answer'); f.value = arguments[0];"
                 "f.dispatchEvent(new Event('input'));", answer)
        page = b.script("""const rows = [...document.querySelectorAll('#strength-rows li')];
          return {rows: rows.map(r => [r.querySelector('.what').textContent,
                                       r.querySelector('.times').textContent,
                                       parseFloat(r.querySelector('.bar span').style.width)]),
                  verdict: document.getElementById('verdict').textContent,
                  grade: document.getElementById('verdict').classList[1],
                  advice: document.getElementById('seal-advice').hidden ? '' :
                          document.getElementById('seal-advice').textContent,
                  text: document.getElementById('strength').textContent}""")
        tool = subprocess.run([args.digests_tool, "--no-recipe"], input=answer.encode(),
                              capture_output=True).stdout.decode()
        # "  piece 1 (characters 1-7): letters, 52^7 = ... candidates: TIMES",
        # "  piece 3 (characters 12-15): a year, about 140 candidates: TIMES", or
        # "  piece 2 (characters 8-11): none of them ASCII: TIMES"; the GPU's time last.
        rows = re.findall(r"^  (piece \d \(characters [\d-]+\): .*?)(?:, (?:\d+\^\d+ = |about )[\d,]+ candidates)?: "
                          r"([^:\n]*)$", tool, re.M)
        expected = [(what, times.split(", ")[-1]) for what, times in rows]
        # The page's row starts a sentence ("Piece 1: ..."), the tool's line does not.
        got = [(what[:1].lower() + what[1:], times.split(", ")[-1]) for what, times, _ in page["rows"]]
        check(f"strength of {answer}: each piece's characters and GPU time are the tool's",
              got == expected, f"{got} against {expected}")
        # The verdict is the report's last line, graded in words, not colour alone.
        verdict = tool.splitlines()[-1]
        grade = verdict.split(":")[0].lower()
        check(f"strength of {answer}: the verdict is the tool's, in words, not colour alone",
              page["grade"] == grade and page["verdict"].endswith(verdict), (page["grade"], page["verdict"]))
        # Short of strong, sealing is the way on; strong, a sentence says what
        # sealing would make of it.
        check(f"strength of {answer}: what sealing would do, for its grade",
              page["advice"].startswith("Seal it" if page["grade"] != "strong" else "Sealed, the same answer would hold"),
              (page["grade"], page["advice"]))
        widths = [width for _, _, width in page["rows"]]
        # Piece 1 is the longest search but where a search reads it as a
        # common word ("Lantern"), which makes it the shortest.
        longest = widths[0] == min(widths) if answer == "Lanterns3Blue42" else widths[0] == max(widths)
        check(f"strength of {answer}: piece 1's bar is the longest (the shortest, read as a word), a piece "
              "with nothing to search has none", longest and
              all(w == 0 for (_, t, w) in page["rows"] if "nothing to search" in t), widths)
        check(f"strength of {answer}: no exponent", "e+" not in page["text"] and "e-0" not in page["text"],
              page["text"])
        bars[page["grade"]] = b.script("const s = document.querySelector('#strength-rows .bar span');"
                                       "return s ? getComputedStyle(s).backgroundColor : ''")
    check("the bars take the grade's colour, one for each grade",
          sorted(bars) == ["fair", "strong", "weak"] and len(set(bars.values())) == 3, bars)


def chromium_only(args, url):
    with open_browser("chromium", tempfile.mkdtemp(prefix="maker-cases-")) as b:
        b.get(url)
        wait(lambda: b.script("return typeof _maker_make === 'function'"))
        b.script("document.getElementById('show').click()")
        check("the answer can be shown", b.script(
            "return getComputedStyle(document.getElementById('answer')).webkitTextSecurity") == "none")
        b.script("document.getElementById('show').click()")
        # Where the masking style is missing: dots over a transparent text.
        b.script("document.documentElement.classList.add('no-text-security')")
        b.send_keys("answer", "Tolv")
        fallback = b.script("""const f = document.getElementById('answer'), m = document.getElementById('mask');
          return [getComputedStyle(f).color, m.textContent, getComputedStyle(m).display]""")
        check("without the style, the text is transparent under four dots",
              fallback == ["rgba(0, 0, 0, 0)", "\u2022" * 4, "block"], fallback)
        b.script("document.documentElement.classList.remove('no-text-security')")
        # Each warning, from the program's own words.
        for answer, where, expected in [
                ("Tolvane-Demo-1", "refusal", "has 14 characters; it needs exactly 15"),
                ("Café-?ne-Demo-1", "warnings", "position 4 is not ASCII"),
                ("Café-?ne-Demo-1", "warnings", "position 6 is '?'"),
                (" olvane-Demo-15", "warnings", "position 1 is a space"),
                ("Tolvane-Demo-1 ", "warnings", "position 15 is a space"),
                ("Tolvane\tDemo-15", "warnings", "position 8 is a tab"),
                ("请把答案回复到论坛公众号的谜底", "warnings", "positions 1-15 are not ASCII"),
                ("请把答案回复到论坛公众号的谜底", "any-text-sentence", "Any 15 non-ASCII characters solve"),
                ("Tolvane-Demo-15", "strength", "Piece 1 (characters 1-7): letters")]:
            b.script("const f = document.getElementById('answer'); f.value = arguments[0];"
                     "f.dispatchEvent(new Event('input'));", answer)
            shown = wait(lambda: expected in b.script(f"return document.getElementById('{where}').textContent"), 3)
            check(f"shows for {answer!r}: {expected}", shown)
        strength_rows(args, b)
        sealed_grades(b, "chromium")
        result = make(b, "请把答案回复到论坛公众号的谜底")
        check("an answer any Chinese text solves is not made unasked",
              not result["ok"] and any("Any 15 non-ASCII" in f for f in result["faults"]), result)
        result = make(b, "请把答案回复到论坛公众号的谜底", allow_any_text=True)
        check("it is made once the author ticks the sentence", result["ok"], result["faults"])
        result = make(b, DEMO)
        check("the demo's own answer is made", result["ok"], result["faults"])
        # Both languages.
        b.click("language")
        zh = b.script("return [document.documentElement.lang, document.title,"
                      " document.getElementById('count').textContent, document.getElementById('strength').textContent]")
        check("Chinese: the page's language, title and count", zh[:3] == ["zh-CN", "Tolvane 谜题制作", "15 / 15 个字符"], zh)
        check("Chinese: the program's report too", "第 1 段（第 1-7 个字符）：字母" in zh[3], zh[3][:80])
        result = make(b, "Tolvane-Demo-1")
        check("Chinese: a refusal in Chinese", any("答案有 14 个字符" in f for f in result["faults"]), result)
        b.click("language")
        check("English again", b.script("return document.title") == "Tolvane puzzle maker")
        # axe-core, with the report and the files shown.
        make(b, ANSWER)
        b.script(open(args.axe).read())
        violations = b.driver.execute_async_script(
            "const done = arguments[0]; axe.run(document).then(r => done(r.violations.map(v => v.id)));")
        check("axe-core: no violations", violations == [], violations)
        # A page whose template was damaged on its way refuses to make from it.
        page = open(args.maker, encoding="utf-8").read()
        at = page.index('id="template-exe"')
        at = page.index(">", at) + 1
        damaged = os.path.join(tempfile.mkdtemp(prefix="maker-damaged-"), "Tolvane-Maker.html")
        with open(damaged, "w", encoding="utf-8") as out:
            out.write(page[:at] + "TVo" + page[at + 3:])
        b.get("file://" + damaged)
        wait(lambda: b.script("return typeof _maker_make === 'function'"))
        result = make(b, ANSWER)
        check("a damaged template is refused", not result["ok"] and any("damaged" in f for f in result["faults"]), result)

    # The zip is the same in another time zone.
    zips = []
    for zone in ("UTC", "Asia/Shanghai"):
        os.environ["TZ"] = zone
        with open_browser("chromium", tempfile.mkdtemp(prefix="maker-tz-")) as b:
            b.get(url)
            wait(lambda: b.script("return typeof _maker_make === 'function'"))
            make(b, ANSWER)
            b.click_css('#files a[data-file="Tolvane-puzzle.zip"]')
            path = b.wait_for_download("Tolvane-puzzle.zip")
            zips.append(open(path, "rb").read() if path else b"")
    os.environ.pop("TZ")
    check("the zip made in UTC and in Shanghai is the same", zips[0] and zips[0] == zips[1])

    # A phone, and a messaging app's browser.
    with open_browser("chromium", tempfile.mkdtemp(), width=360, height=640,
                      user_agent="Mozilla/5.0 (Linux; Android 13) AppleWebKit/537.36 Mobile MicroMessenger/8.0.40") as b:
        b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                 {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True})
        b.get(url)
        wait(lambda: b.script("return typeof _maker_make === 'function'"))
        make(b, ANSWER)
        b.screenshot(os.path.join(args.out, "maker-phone.png"))
        check("on a 360 px phone nothing is wider than the screen",
              b.script("return document.documentElement.scrollWidth") <= 360)
        check("in a messaging app's browser it says to open the system browser",
              b.script("return !document.getElementById('in-app').hidden"))


def crafted_zip(genuine, changed):
    """A zip that looks like a genuine Tolvane.exe and a readme, while its
    central directory, which unzip tools follow, lists only a changed program
    hidden in the readme's data."""
    import io
    hidden = io.BytesIO()
    with zipfile.ZipFile(hidden, "w", zipfile.ZIP_STORED) as z:
        z.writestr("Tolvane.exe", changed)
    hidden = hidden.getvalue()
    directory_at = int.from_bytes(hidden[-6:-2], "little")
    local_record = hidden[:directory_at]
    outer = io.BytesIO()
    with zipfile.ZipFile(outer, "w", zipfile.ZIP_STORED) as z:
        z.writestr("Tolvane.exe", genuine)
        z.writestr("readme.txt", local_record)
    outer = outer.getvalue()
    outer_directory = int.from_bytes(outer[-6:-2], "little")
    head = outer[:outer_directory]
    record_at = head.index(local_record)
    directory = bytearray(hidden[directory_at:])
    directory[42:46] = record_at.to_bytes(4, "little")  # the changed file's local header, in the readme
    end = directory[-22:]
    end[16:20] = len(head).to_bytes(4, "little")
    return head + bytes(directory[:-22]) + bytes(end)


def check_files_fixtures(args, folder):
    """([file names given together], the verdict for them, [(verdict, words in its row)...])
    for the check of files, with the files made in FOLDER."""
    exe = stamped(args, args.exe, ANSWER, folder, (CAPTION, MESSAGE))
    page = stamped(args, args.page, ANSWER, folder)
    deb = os.path.basename(args.package)
    package = stamped(args, args.package, ANSWER, folder, (CAPTION, MESSAGE))
    notices = open(args.notices, "rb").read()
    header = int.from_bytes(exe[0x3C:0x40], "little")
    sections = header + 24 + int.from_bytes(exe[header + 20:header + 22], "little")
    text = next(sections + 40 * i for i in range(int.from_bytes(exe[header + 6:header + 8], "little"))
                if exe[sections + 40 * i:sections + 40 * i + 5] == b".text")
    text_at = int.from_bytes(exe[text + 20:text + 24], "little") + 0x200
    version = exe.index(bytes.fromhex("BD04EFFE"))
    changed = exe[:text_at] + bytes([exe[text_at] ^ 1]) + exe[text_at + 1:]
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n"
                   for name, data in (("NOTICES.txt", notices), ("Tolvane.exe", exe), ("Tolvane.html", page),
                                      (deb, package)))
    files = {
        "Puzzle-7.exe": exe,
        "text-changed.exe": changed,
        "Tolvane-cut.exe": exe[:60000],
        "other-version.exe": exe[:version + 8] + (0x10001).to_bytes(4, "little") + exe[version + 12:],
        "picture.png": b"\x89PNG\r\n\x1a\n" + bytes(64),
        "empty.exe": b"",
        "NOTICES.txt": notices,
        "SHA256SUMS": sums.encode(),
        "crafted.zip": crafted_zip(exe, changed),
        "broken.deb": b"!<arch>\npackage",
        "readme.html": b"<html><body>Have fun</body></html>\n",
    }
    sums_deb = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n"
                       for name, data in (("Tolvane.exe", exe), (deb, package)))
    os.makedirs(os.path.join(folder, "with-deb"), exist_ok=True)
    open(os.path.join(folder, "with-deb", "SHA256SUMS"), "w").write(sums_deb)
    os.makedirs(os.path.join(folder, "changed"), exist_ok=True)
    open(os.path.join(folder, "changed", "Tolvane.exe"), "wb").write(changed)
    # Another program under Tolvane's name, as a solver checks the one file
    # they took.
    os.makedirs(os.path.join(folder, "foreign"), exist_ok=True)
    open(os.path.join(folder, "foreign", "Tolvane.exe"), "wb").write(b"MZ" + bytes(300))
    with zipfile.ZipFile(os.path.join(folder, "Tolvane-puzzle.zip"), "w", zipfile.ZIP_STORED) as z:
        for name, data in (("NOTICES.txt", notices), ("Tolvane.exe", exe), ("Tolvane.html", page)):
            z.writestr(name, data)
    # Re-zipped as desktops do, compressed; and a zip inside a zip.
    with zipfile.ZipFile(os.path.join(folder, "Tolvane-deflated.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in (("NOTICES.txt", notices), ("Tolvane.exe", exe), ("Tolvane.html", page)):
            z.writestr("puzzle/" + name, data)
    with zipfile.ZipFile(os.path.join(folder, "zip-in-zip.zip"), "w") as z:
        z.writestr("inner.zip", open(os.path.join(folder, "Tolvane-puzzle.zip"), "rb").read())
    for name, data in files.items():
        open(os.path.join(folder, name), "wb").write(data)
    made = native_files(args, ANSWER, folder, ("--caption", CAPTION, "--message", MESSAGE))
    os.makedirs(os.path.join(folder, "made"), exist_ok=True)
    for name, data in made.items():
        open(os.path.join(folder, "made", name), "wb").write(data)
    with open(os.path.join(folder, "huge.exe"), "wb") as f:
        f.truncate(200 * 1024 * 1024)
    d = digests(ANSWER)
    one = lambda name, verdict, headline, words: ([name], headline, [(verdict, words)])
    return [
        one("Tolvane.exe", "genuine", "genuine", ["Tolvane 1.0.0.0, Windows program", d[0], d[1], d[2],
                                                  "Its window's title: " + CAPTION,
                                                  "Its message for the right answer: " + MESSAGE]),
        one("Tolvane.html", "genuine", "genuine", ["Tolvane 1.0.0.0, web page", d[0]]),
        one("Puzzle-7.exe", "genuine", "genuine", [d[0], "takes its title from the file's name"]),
        one("text-changed.exe", "changed", "changed",
            ["the program's code was changed", f"byte {text_at:,} (0x{text_at:X}), in the section .text"]),
        one("Tolvane-cut.exe", "changed", "changed", ["as a download that did not finish is",
                                                      "it has the first 60,000 of"]),
        one("other-version.exe", "other", "other", ["Tolvane 1.1.0.0's Windows program"]),
        one("picture.png", "not", "not", ["it is a PNG image"]),
        one("empty.exe", "not", "not", ["the file is empty"]),
        one("huge.exe", "not", "not", ["209,715,200 bytes: far too large"]),
        one("NOTICES.txt", "genuine", "genuine", ["Tolvane's NOTICES.txt"]),
        one(deb, "genuine", "genuine", ["Tolvane's Linux package"]),
        one("broken.deb", "not", "not", ["a package that cannot be read"]),
        one("foreign/Tolvane.exe", "changed", "changed", ["named as a program to run, but not Tolvane's"]),
        # make-puzzle.sh's folder as it made it: green, every file.
        ([f"made/{name}" for name in sorted(made)], "genuine", [("genuine", [name]) for name in sorted(made)]),
        one("crafted.zip", "not", "not", ["a zip that unzip tools could read in different ways"]),
        one("zip-in-zip.zip", "not", "not", ["it holds another zip"]),
        (["Tolvane-deflated.zip"], "genuine",
         [("genuine", ["Tolvane-deflated.zip \u203a puzzle/NOTICES.txt"]),
          ("genuine", ["Tolvane-deflated.zip \u203a puzzle/Tolvane.exe", d[0]]),
          ("genuine", ["Tolvane-deflated.zip \u203a puzzle/Tolvane.html", d[0]])]),
        # Genuine files with one that is not Tolvane's: amber, naming it.
        (["Tolvane.exe", "readme.html"], "partly",
         [("genuine", ["Tolvane.exe"]), ("extra", ["readme.html", "not a file Tolvane makes"])]),
        # The package, read in the page as make-puzzle.sh --check reads it,
        # with sums over it.
        (["Tolvane.exe", deb, "with-deb/SHA256SUMS"], "genuine",
         [("genuine", ["Tolvane.exe"]), ("genuine", [deb, "Tolvane's Linux package"]),
          ("genuine", ["SHA256SUMS", "agrees with the genuine Tolvane files"])]),
        (["Tolvane-puzzle.zip"], "genuine",
         [("genuine", ["Tolvane-puzzle.zip \u203a NOTICES.txt", "Tolvane's NOTICES.txt"]),
          ("genuine", ["Tolvane-puzzle.zip \u203a Tolvane.exe", d[0]]),
          ("genuine", ["Tolvane-puzzle.zip \u203a Tolvane.html", d[0]])]),
        # All of a puzzle's files dropped at once; then with one program changed.
        (["Tolvane.exe", "Tolvane.html", "NOTICES.txt", "SHA256SUMS", deb], "genuine",
         [("genuine", ["Tolvane.exe"]), ("genuine", ["Tolvane.html"]), ("genuine", ["NOTICES.txt"]),
          ("genuine", ["SHA256SUMS", "agrees with the genuine Tolvane files given with it"]),
          ("genuine", [deb, "Tolvane's Linux package"])]),
        (["changed/Tolvane.exe", "Tolvane.html", "SHA256SUMS"], "changed",
         [("changed", ["the program's code was changed"]), ("genuine", ["Tolvane.html"]),
          ("unchecked", ["SHA256SUMS", "differ: Tolvane.exe"])]),
    ]


SEALED_ANSWER = "灯塔的钥匙就藏在北边的石阶下面"  # all Chinese: folded, any 15 would do
SEALED_WRONG = "灯塔的钥匙就藏在南边的石阶下面"
SEALED_WORDS = ("Lighthouse", "Next clue: the lighthouse key is 4417")


# The sealed grade judges what a search tries first, in the page as natively
# (sealed_strength_test holds the tools to the same table).
SEALED_GRADES = [("Password1234567", "weak"), ("Lanterns3Blue42", "weak"),
                 ("海上生明月天涯共此时情人怨遥夜", "weak"),  # Tang verse, the Three Hundred
                 ("明月几时有把酒问青天不知天上宫", "weak"),  # Song ci (Su Shi)
                 ("Zq8#xW!p9&Lm2@K", "strong"), ("灯塔钥匙北石阶下面藏就在边的石", "strong")]


def sealed_grades(b, label):
    b.click("kind-sealed")
    for answer, grade in SEALED_GRADES:
        b.script("const f = document.getElementById('answer'); f.value = arguments[0];"
                 "f.dispatchEvent(new Event('input'));", answer)
        got = b.script("return [document.getElementById('sealed-verdict').className, "
                       "document.getElementById('sealed-verdict').textContent]")
        check(f"{label}: sealed, {answer} is {grade}", got[0] == "verdict " + grade, got)
    b.script("const f = document.getElementById('answer'); f.value = ''; f.dispatchEvent(new Event('input'));")
    b.click("kind-pieces")


def sealed_run(args, engine, url):
    """A sealed puzzle made in the page: both kinds' strength side by side,
    files that hold neither the answer, a piece's digest nor the message, each
    the demo build stamped with its own seal; the made page opens for the
    answer alone with the sealed message, and Check a file says sealed."""
    label = f"{engine}, sealed"
    work = tempfile.mkdtemp(prefix=f"maker-sealed-{engine}-")
    with open_browser(engine, os.path.join(work, "downloads")) as b:
        b.get(url)
        wait(lambda: b.script("return typeof _maker_make === 'function'"))
        set_words(b, *SEALED_WORDS)
        b.click("kind-sealed")
        b.send_keys("answer", SEALED_ANSWER)
        side = wait(lambda: b.script("""return !document.getElementById('sealed-part').hidden &&
          [document.getElementById('digests-part').hidden, document.getElementById('sealed-strength').textContent,
           document.documentElement.outerHTML, document.getElementById('sealed-verdict').textContent,
           document.getElementById('sealed-verdict').className]"""))
        shown = side[2].lower() if side else ""
        check(f"{label}: the sealed grade alone, with no piece's digest anywhere in the page",
              bool(side) and side[0] and "longer than the universe" in side[1]
              and side[3].startswith("\u2713 Strong:") and side[4] == "verdict strong"
              and "Weak" not in shown and "Put an ASCII character" not in side[2]
              and not any(d.lower() in shown for d in digests(SEALED_ANSWER)), [side[0], side[1], side[3], side[4]]
              if side else side)
        b.click("kind-pieces")
        usual = wait(lambda: b.script("""return !document.getElementById('digests-part').hidden &&
          document.getElementById('digests').textContent"""))
        check(f"{label}: the usual kind chosen again shows its digests", bool(usual) and
              digests(SEALED_ANSWER)[0] in usual, usual)
        b.click("kind-sealed")
        gone = wait(lambda: b.script("return document.getElementById('digests-part').hidden && "
                                     "document.getElementById('digests').textContent === ''"))
        check(f"{label}: sealed again, the digests leave the page", bool(gone))
        check(f"{label}: no 'any text' question for a sealed puzzle",
              b.script("return document.getElementById('any-text-part').hidden"))
        result = make(b, SEALED_ANSWER)
        check(f"{label}: made", result["ok"], result["faults"])
        made_page = b.script("return [document.documentElement.outerHTML.toLowerCase(), "
                             "document.getElementById('digests').textContent, document.body.innerText]")
        check(f"{label}: once made, still no digest line and no piece's MD5 in the page",
              made_page[1] == "" and "TOLVANE_DIGEST" not in made_page[2]
              and not any(d.lower() in made_page[0] for d in digests(SEALED_ANSWER)), made_page[1:])
        for name in result["files"]:
            b.click_css(f'#files a[data-file="{name}"]')
            time.sleep(0.4)
        got = {name: b.wait_for_download(name) for name in result["files"]}
        deb = os.path.basename(args.package)
        check(f"{label}: six files downloaded", len(got) == 6 and all(got.values()), got)
        secrets = [text.encode(form) for text in (SEALED_ANSWER, SEALED_ANSWER[:7], SEALED_WORDS[1], "4417")
                   for form in ("utf-8", "utf-16-le")]
        for d in digests(SEALED_ANSWER):
            secrets += [d.lower().encode(), d.upper().encode(), d.lower().encode("utf-16-le"),
                        d.upper().encode("utf-16-le"), bytes.fromhex(d)]
        for name in ("Tolvane.exe", "Tolvane.html", deb, "Tolvane-puzzle.zip"):
            if not got.get(name):
                continue
            data = open(got[name], "rb").read()
            looked_into = data
            if name == deb:  # and its program, as dpkg unpacks it
                unpacked = tempfile.mkdtemp(dir=work)
                subprocess.run(["dpkg-deb", "-x", got[name], unpacked], check=True)
                looked_into += open(os.path.join(unpacked, "usr/games/Tolvane"), "rb").read()
            check(f"{label}: {name} holds no answer, piece, piece's MD5 or message",
                  not any(secret in looked_into for secret in secrets))
            if name == "Tolvane-puzzle.zip":
                continue
            read = subprocess.run([args.stamper, "--read", got[name]], capture_output=True, text=True).stdout.split()
            check(f"{label}: {name} is sealed", read[:1] == ["sealed"], read[:1])
            if read[:1] == ["sealed"]:
                out = os.path.join(work, name)
                template = {"Tolvane.exe": args.exe, "Tolvane.html": args.page, deb: args.package}[name]
                subprocess.run([args.stamper, "--caption", SEALED_WORDS[0], *read,
                                template, out], check=True)
                check(f"{label}: {name} is the demo build stamped with its seal, byte for byte",
                      open(out, "rb").read() == data)
                # The seal itself is the native recipe's for this answer and
                # the page's salt: what make-puzzle.sh --sealed --salt makes.
                salt = read[1][24:56]
                native = subprocess.run([args.make_tool, "--print-seal", "--salt", salt, "--caption",
                                         SEALED_WORDS[0], "--message", SEALED_WORDS[1]],
                                        input=SEALED_ANSWER, capture_output=True, text=True).stdout.split()
                check(f"{label}: {name}'s seal is the script's for the same answer and salt",
                      native == [f"TOLVANE_SEAL={read[1]}", f"TOLVANE_SEALED_MESSAGE={read[2]}"], (native, read[1:3]))
                if name == "Tolvane.exe":
                    made = native_files(args, SEALED_ANSWER, work, ("--sealed", "--salt", salt, "--caption",
                                                                     SEALED_WORDS[0], "--message", SEALED_WORDS[1]))
                    check(f"{label}: every file is make-puzzle.sh --sealed's for the same answer, words and salt",
                          all(made[n] == open(got[n], "rb").read() for n in made if got.get(n)) and len(made) == 5,
                          sorted(made))
        shown = b.script("return document.getElementById('fingerprint').textContent")
        if got.get("Tolvane.exe"):
            want = subprocess.run([args.stamper, "--fingerprint", got["Tolvane.exe"]], capture_output=True,
                                  text=True).stdout.strip()
            check(f"{label}: the fingerprint shown is the file's", shown == want, (shown, want))
        # Make again, nothing changed: the same salt, so the same files and
        # the fingerprint the author may have published; another answer gets
        # another, said to be new.
        made = b.script("return document.getElementById('make').dataset.made || '0'")
        b.click("make")
        wait(lambda: b.script("return document.getElementById('make').dataset.made || '0'") != made)
        again = b.script("return [document.getElementById('fingerprint').textContent,"
                         " document.getElementById('fingerprint-changed').hidden]")
        check(f"{label}: Make again gives the same fingerprint, not said to be new", again == [shown, True],
              (again, shown))
        make(b, SEALED_WRONG)
        other = b.script("return [document.getElementById('fingerprint').textContent,"
                         " document.getElementById('fingerprint-changed').hidden]")
        check(f"{label}: another answer gives another fingerprint, said to be new",
              other[0] not in ("", shown) and other[1] is False, (other, shown))
        make(b, SEALED_ANSWER)
        try_url = b.script("return document.getElementById('try').href")
        b.get(try_url)
        solver_run(b, label + ", the made page", SEALED_ANSWER, accepts=True, words=SEALED_WORDS)
        # The same page, the field emptied: the page's blob: address is gone
        # with the author's page in some engines.
        b.script("const f = document.querySelector('input'); f.value = ''; f.dispatchEvent(new Event('input'));")
        solver_run(b, label + ", the made page", SEALED_WRONG, accepts=False)
        b.get(url)
        wait(lambda: b.script("return typeof _maker_check === 'function'"))
        names = [got[n] for n in ("Tolvane.exe", "Tolvane.html") if got.get(n)]
        count = b.script("return document.getElementById('checked').dataset.count || '0'")
        b.send_keys("check-files", "\n".join(names), one_by_one=False)
        wait(lambda: b.script("return document.getElementById('checked').dataset.count || '0'") != count)
        rows = b.script("return [document.getElementById('headline').dataset.verdict,"
                        " ...[...document.querySelectorAll('#checked li')].map(li => li.textContent)]")
        check(f"{label}: Check a file: genuine, sealed, its caption, the message sealed",
              rows[0] == "genuine" and len(rows) == 3 and all(
                  "sealed puzzle" in row and "Lighthouse" in row and "only the right answer reads it" in row
                  for row in rows[1:]), rows)


def check_a_file_run(args, engine, url):
    """A solver checks files handed on, as chosen in the page: one by one,
    and a puzzle's files all at once; the verdict, then a row a file."""
    folder = tempfile.mkdtemp(prefix=f"maker-check-{engine}-")
    rows = check_files_fixtures(args, folder)
    with open_browser(engine, tempfile.mkdtemp()) as b:
        b.get(url)
        wait(lambda: b.script("return typeof _maker_check === 'function'"))
        for names, headline, expected in rows:
            count = b.script("return document.getElementById('checked').dataset.count || '0'")
            b.script("document.getElementById('check-files').value = '';")
            b.send_keys("check-files", "\n".join(os.path.join(folder, name) for name in names), one_by_one=False)
            wait(lambda: b.script("return document.getElementById('checked').dataset.count || '0'") != count)
            shown = b.script("const h = document.getElementById('headline');"
                             "return [h.dataset.verdict, h.textContent]")
            got = b.script("return [...document.querySelectorAll('#checked li')]"
                           ".map(li => [li.dataset.verdict, li.textContent])")
            good = shown[0] == headline and len(got) == len(expected) and all(
                verdict == want and all(word in text for word in words)
                for (verdict, text), (want, words) in zip(got, expected))
            check(f"{engine}: check {' + '.join(names)}: {headline}; {'/'.join(v for v, _ in expected)}",
                  good, (shown, got))
        b.screenshot(os.path.join(args.out, f"check-{engine}.png"))
        # The three headlines a solver acts on, each in its own colour and icon.
        heads = {}
        for names, headline, _ in rows:
            if headline in ("genuine", "changed", "not") and headline not in heads:
                b.script("document.getElementById('check-files').value = '';")
                count = b.script("return document.getElementById('checked').dataset.count || '0'")
                b.send_keys("check-files", "\n".join(os.path.join(folder, name) for name in names), one_by_one=False)
                wait(lambda: b.script("return document.getElementById('checked').dataset.count || '0'") != count)
                heads[headline] = b.script(
                    "const h = document.getElementById('headline'), s = h.querySelector('strong');"
                    "return [getComputedStyle(h).color, s.dataset.icon, s.textContent]")
        check(f"{engine}: the three headlines differ in colour, icon and words",
              len({h[0] for h in heads.values()}) == 3 and len({h[1] for h in heads.values()}) == 3
              and [heads[k][2] for k in ("genuine", "changed", "not")]
              == ["Genuine Tolvane", "Changed: do not run it", "Not a Tolvane file"], heads)
        # In Chinese, the same check in Chinese words.
        b.click_css("#language")
        b.script("document.getElementById('check-files').value = '';")
        count = b.script("return document.getElementById('checked').dataset.count || '0'")
        b.send_keys("check-files", os.path.join(folder, "text-changed.exe"), one_by_one=False)
        wait(lambda: b.script("return document.getElementById('checked').dataset.count || '0'") != count)
        zh = b.script("return document.getElementById('check-result').textContent")
        check(f"{engine}: in Chinese, a changed program says so in Chinese",
              "已被改动：请勿运行" in zh and "程序的代码被改动了" in zh and "详情" in zh, zh)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--maker", "--stamper", "--digests-tool", "--make-tool", "--exe", "--page", "--package",
                 "--notices", "--axe", "--out"):
        parser.add_argument(name, required=True)
    parser.add_argument("--engines", default="chromium,firefox,webkit")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    url = "file://" + os.path.abspath(args.maker)
    for engine in args.engines.split(","):
        author_run(args, engine, url, engine)
        check_a_file_run(args, engine, url)
        sealed_run(args, engine, url)
        if engine != "chromium":
            with open_browser(engine, tempfile.mkdtemp()) as b:
                b.get("file://" + os.path.abspath(args.page))
                solver_run(b, f"{engine}, the solver's page", DEMO)
        # The demo page stamped with the longest words: shown whole, line
        # break, emoji and right-to-left word as they are.
        folder = tempfile.mkdtemp(prefix=f"maker-words-{engine}-")
        stamped(args, args.page, DEMO, folder, LONG_WORDS)
        with open_browser(engine, tempfile.mkdtemp()) as b:
            b.get("file://" + os.path.join(folder, "Tolvane.html"))
            solver_run(b, f"{engine}, the page with the longest words", DEMO, words=LONG_WORDS)
    if "chromium" in args.engines:
        server, http_url = served(args.maker)
        author_run(args, "chromium", http_url, "chromium from a web server")
        server.shutdown()
        chromium_only(args, url)
    print(f"{len(FAILS)} failed")
    return 1 if FAILS else 0


if __name__ == "__main__":
    sys.exit(main())

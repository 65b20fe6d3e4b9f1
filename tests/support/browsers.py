# SPDX-License-Identifier: MIT
"""The three browser engines, driven alike: Chromium (selenium with Debian's
chromedriver), Firefox ESR (its own Marionette protocol: Debian has no
geckodriver) and WebKitGTK (selenium with WebKitWebDriver; it needs an X
server). Each downloads into a folder of the test's.

    with open_browser("firefox", downloads="/abs/dir") as b:
        b.get("file:///abs/page.html")
        b.send_keys("answer", "Tolvane-Demo-15")
        b.script("return document.title")
"""
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time

ENGINES = ["chromium", "firefox", "webkit"]


class Marionette:
    """A minimal client of Firefox's Marionette protocol: messages are
    'LENGTH:JSON', a command [0, id, name, params], its answer [1, id, error, result]."""

    def __init__(self, prefs, port):
        self.profile = tempfile.mkdtemp(prefix="ff-profile-")
        lines = [f'user_pref("marionette.port", {port});']
        lines += [f"user_pref({json.dumps(k)}, {json.dumps(v)});" for k, v in prefs.items()]
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            f.write("\n".join(lines) + "\n")
        # System access lets a test look at the browser's own state (its
        # notifications) from the chrome context, as a person sees the window.
        self.proc = subprocess.Popen(["firefox-esr", "--headless", "--marionette", "--no-remote",
                                      "-remote-allow-system-access", "--profile", self.profile],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(300):
            try:
                self.sock = socket.create_connection(("127.0.0.1", port))
                break
            except OSError:
                time.sleep(0.2)
        else:
            raise RuntimeError("Firefox did not open its Marionette port")
        self.buf, self.id = b"", 0
        self._read()
        self.cmd("WebDriver:NewSession", {"capabilities": {}})

    def _read(self):
        while b":" not in self.buf:
            self.buf += self.sock.recv(65536)
        n, rest = self.buf.split(b":", 1)
        while len(rest) < int(n):
            rest += self.sock.recv(65536)
        self.buf = rest[int(n):]
        return json.loads(rest[:int(n)])

    def cmd(self, name, params=None):
        self.id += 1
        message = json.dumps([0, self.id, name, params or {}]).encode()
        self.sock.sendall(str(len(message)).encode() + b":" + message)
        reply = self._read()
        if reply[2]:
            raise RuntimeError(f"{name}: {reply[2]}")
        return reply[3].get("value") if isinstance(reply[3], dict) else reply[3]

    def close(self):
        try:
            self.cmd("WebDriver:DeleteSession")
        except Exception:
            pass
        self.proc.terminate()
        self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Browser:
    def __init__(self, engine, downloads, width=900, height=1000, user_agent=None):
        self.engine, self.downloads = engine, downloads
        self.xvfb = self.home = None
        os.makedirs(downloads, exist_ok=True)
        if engine == "firefox":
            prefs = {"browser.download.folderList": 2, "browser.download.dir": downloads,
                     "browser.download.useDownloadDir": True,
                     "browser.download.always_ask_before_handling_new_types": False,
                     "browser.download.start_downloads_in_tmp_dir": False,
                     "browser.download.alwaysOpenPanel": False,
                     # as a person's Firefox has it (Marionette turns it off)
                     "signon.rememberSignons": True}
            if user_agent:
                prefs["general.useragent.override"] = user_agent
            self.ff = Marionette(prefs, free_port())
            self.ff.cmd("WebDriver:SetWindowRect", {"width": width, "height": height})
            return
        from selenium import webdriver
        if engine == "chromium":
            from selenium.webdriver.chrome.service import Service
            options = webdriver.ChromeOptions()
            for arg in ["--headless=new", "--no-sandbox", "--disable-gpu", f"--window-size={width},{height}",
                        "--disable-background-networking", "--disable-component-update",
                        "--disable-sync", "--no-first-run"] + ([f"--user-agent={user_agent}"] if user_agent else []):
                options.add_argument(arg)
            options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
            self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": downloads})
        else:
            from selenium.webdriver.webkitgtk.options import Options
            display = 90 + os.getpid() % 100
            self.xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24",
                                          "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
            time.sleep(0.5)
            # Downloads land in the home folder's Downloads.
            self.home = tempfile.mkdtemp(prefix="webkit-home-")
            self.saved_env = {k: os.environ.get(k) for k in ("DISPLAY", "HOME")}
            os.environ.update(DISPLAY=f":{display}", HOME=self.home)
            options = Options()
            options.binary_location = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
            options.add_argument("--automation")
            if user_agent:
                options.add_argument(f"--user-agent={user_agent}")
            self.driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
            self.driver.set_window_size(width, height)

    # -- the same calls on every engine --
    def get(self, url):
        if self.engine == "firefox":
            self.ff.cmd("WebDriver:Navigate", {"url": url})
        else:
            self.driver.get(url)

    def script(self, js, *args):
        if self.engine == "firefox":
            return self.ff.cmd("WebDriver:ExecuteScript", {"script": js, "args": list(args)})
        return self.driver.execute_script(js, *args)

    def browser_script(self, js):
        """Firefox only: JS in the browser's own (chrome) context, where its
        notifications are."""
        self.ff.cmd("Marionette:SetContext", {"value": "chrome"})
        try:
            return self.ff.cmd("WebDriver:ExecuteScript", {"script": js, "args": []})
        finally:
            self.ff.cmd("Marionette:SetContext", {"value": "content"})

    def _element(self, element_id):
        if self.engine == "firefox":
            found = self.ff.cmd("WebDriver:FindElement", {"using": "css selector", "value": "#" + element_id})
            return next(iter(found.values())) if isinstance(found, dict) else found
        return self.driver.find_element("id", element_id)

    def send_keys(self, element_id, text, one_by_one=True):
        keys = list(text) if one_by_one else [text]
        element = self._element(element_id)
        for key in keys:
            if self.engine == "firefox":
                self.ff.cmd("WebDriver:ElementSendKeys", {"id": element, "text": key})
            else:
                element.send_keys(key)

    def send_active(self, text):
        """Keys to whatever has the focus, as a person types them."""
        if self.engine == "firefox":
            active = next(iter(self.ff.cmd("WebDriver:GetActiveElement").values()))
            self.ff.cmd("WebDriver:ElementSendKeys", {"id": active, "text": text})
        else:
            self.driver.switch_to.active_element.send_keys(text)

    def click(self, element_id):
        if self.engine == "firefox":
            self.ff.cmd("WebDriver:ElementClick", {"id": self._element(element_id)})
        else:
            self._element(element_id).click()

    def click_css(self, selector):
        if self.engine == "firefox":
            found = self.ff.cmd("WebDriver:FindElement", {"using": "css selector", "value": selector})
            self.ff.cmd("WebDriver:ElementClick", {"id": next(iter(found.values()))})
        else:
            self.driver.find_element("css selector", selector).click()

    def screenshot(self, path):
        if self.engine == "firefox":
            with open(path, "wb") as f:
                f.write(base64.b64decode(self.ff.cmd("WebDriver:TakeScreenshot", {"full": False})))
        else:
            self.driver.save_screenshot(path)

    def wait_for_download(self, name, timeout=20):
        """The file once it is whole in the downloads folder."""
        folders = [self.downloads] + ([os.path.join(self.home, "Downloads"), self.home] if self.home else [])
        end = time.time() + timeout
        while time.time() < end:
            for folder in folders:
                path = os.path.join(folder, name)
                partial = [f for f in os.listdir(folder) if f.startswith(name) and f != name] \
                    if os.path.isdir(folder) else []
                if os.path.isfile(path) and not partial:
                    time.sleep(0.3)
                    return path
            time.sleep(0.2)
        return None

    def quit(self):
        if self.engine == "firefox":
            self.ff.close()
        else:
            self.driver.quit()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            for name, value in self.saved_env.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.quit()


def served(path):
    """A local HTTP server for PATH's folder, as any static host serves it,
    and PATH's address there; shutdown() when done."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass
    handler = functools.partial(Quiet, directory=os.path.dirname(os.path.abspath(path)))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_port}/{os.path.basename(path)}"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def open_browser(engine, downloads, **options):
    return Browser(engine, downloads, **options)

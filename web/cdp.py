"""Drive Debian's headless Chromium through the DevTools protocol, standard library only.

Chromium speaks the protocol over a pipe (--remote-debugging-pipe: it reads commands on fd 3 and
writes answers on fd 4, each a JSON text ended by a NUL byte), so no port is opened for it. The
page gets a phone's viewport (360x640 CSS pixels at device scale 2) with touch input.

    with StaticServer("build-web") as server, Chromium() as browser:
        browser.navigate(server.url("index.html"))
        browser.wait_for("Module.calledRun")
        browser.tap(180, 320)
        browser.screenshot("/tmp/shot.png")

As a command:  python3 web/cdp.py DIR [--wait JS] [--tap X,Y]... [--reload] [--screenshot PNG]
"""

from __future__ import annotations

import argparse
import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

CHROMIUM_FLAGS = [
    "--headless",
    "--remote-debugging-pipe",
    "--enable-unsafe-swiftshader",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
]


class CdpError(RuntimeError):
    pass


class StaticServer:
    """An http.server on 127.0.0.1 for one folder, in a process of its own, stopped by its id.
    It binds the port itself (a free one at the first start, chosen by the kernel), so no other
    program can take the port between its choice and the bind; later starts come back on the
    same port, the page's origin."""

    def __init__(self, directory: str, port: int = 0):
        self.directory = os.path.abspath(directory)
        self.port = port
        self.process: subprocess.Popen | None = None

    def url(self, path: str = "") -> str:
        return f"http://127.0.0.1:{self.port}/{path.lstrip('/')}"

    def start(self) -> "StaticServer":
        self.process = subprocess.Popen(
            [sys.executable, "-c", _SERVE, self.directory, str(self.port)],
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
        )
        # The server writes its port once it listens.
        ready = select.select([self.process.stdout], [], [], 10)[0]
        line = self.process.stdout.readline() if ready else b""
        if not line.strip().isdigit():
            self.stop()
            raise CdpError(f"http.server did not start on port {self.port or 'any'}")
        self.port = int(line)
        return self

    def stop(self) -> None:
        if self.process and self.process.poll() is None:
            os.kill(self.process.pid, 15)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, 9)
                self.process.wait()
        if self.process:
            self.process.stdout.close()
        self.process = None

    def __enter__(self) -> "StaticServer":
        return self.start()

    def __exit__(self, *exc) -> None:
        self.stop()


class Chromium:
    """One headless Chromium with one page. The profile folder lives as long as this object,
    so a reload keeps the page's IndexedDB."""

    def __init__(self, width: int = 360, height: int = 640, scale: float = 2,
                 touch: bool = True, binary: str | None = None, extra_flags: list[str] = ()):
        self.width, self.height, self.scale, self.touch = width, height, scale, touch
        self.binary = binary or shutil.which("chromium") or "/usr/bin/chromium"
        self.extra_flags = list(extra_flags)
        self.process: subprocess.Popen | None = None
        self.profile: str | None = None
        self.session: str | None = None
        self.events: list[dict] = []
        self.console: list[str] = []
        self._next_id = 0
        self._buffer = b""

    # --- lifetime -----------------------------------------------------------------------------

    def start(self) -> "Chromium":
        self.profile = tempfile.mkdtemp(prefix="fifty-chromium-")
        flags = CHROMIUM_FLAGS + [f"--user-data-dir={self.profile}"] + self.extra_flags
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Chromium wants the pipe on fds 3 and 4; bash moves it there, then becomes chromium.
        # Above 9 first, so that moving one end never overwrites the other.
        to_browser_r, from_browser_w = (_above_nine(fd) for fd in (to_browser_r, from_browser_w))
        script = (f'exec "$0" "$@" 3<&{to_browser_r} 4>&{from_browser_w} '
                  f'{to_browser_r}<&- {from_browser_w}>&-')
        self.process = subprocess.Popen(
            ["/bin/bash", "-c", script, self.binary, *flags, "about:blank"],
            pass_fds=(to_browser_r, from_browser_w),
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.new_tab()
        return self

    def new_tab(self) -> str:
        """Opens another tab of the same profile and makes it the one commands go to; returns
        its session, which can be set as `session` to switch back to it."""
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.send("Target.attachToTarget",
                             {"targetId": target["targetId"], "flatten": True}, session=False)
        self.session = attached["sessionId"]
        for domain in ("Page", "Runtime"):
            self.send(f"{domain}.enable")
        self.send("Emulation.setDeviceMetricsOverride", {
            "width": self.width, "height": self.height, "deviceScaleFactor": self.scale,
            "mobile": self.touch})
        if self.touch:
            self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        return self.session

    def close(self) -> None:
        if self.process and self.process.poll() is None:
            try:
                self.send("Browser.close", session=False, timeout=5)
            except (CdpError, OSError):
                pass
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, 9)
                self.process.wait()
        if self.process:
            _reap_group(self.process.pid)
        for fd in ("_to_browser", "_from_browser"):
            if hasattr(self, fd):
                try:
                    os.close(getattr(self, fd))
                except OSError:
                    pass
                delattr(self, fd)
        self.process = None
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None

    def __enter__(self) -> "Chromium":
        return self.start()

    def __exit__(self, *exc) -> None:
        self.close()

    # --- protocol -----------------------------------------------------------------------------

    def send(self, method: str, params: dict | None = None, session: bool = True,
             timeout: float = 30) -> dict:
        """Sends one command and returns its result; events that arrive meanwhile are kept."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._to_browser, data):]
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read(deadline)
            if reply is None:
                raise CdpError(f"{method}: no answer in {timeout} s")
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise CdpError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            self._keep(reply)

    def wait_event(self, method: str, timeout: float = 30) -> dict:
        """Returns the parameters of the first `method` event not yet waited for."""
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event["method"] == method:
                    del self.events[i]
                    return event.get("params", {})
            message = self._read(deadline)
            if message is None:
                raise CdpError(f"no {method} in {timeout} s")
            self._keep(message)

    def _keep(self, message: dict) -> None:
        if "method" not in message:
            return
        params = message.get("params", {})
        if message["method"] == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append(f"{params['type']}: {text}")
        elif message["method"] == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            self.console.append(f"exception: {text}")
        self.events.append(message)

    def _read(self, deadline: float) -> dict | None:
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_browser], [], [], left)[0]:
                return None
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise CdpError("chromium closed the pipe")
            self._buffer += chunk
        text, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(text)

    # --- page ---------------------------------------------------------------------------------

    def navigate(self, url: str, timeout: float = 30) -> None:
        self.events = [e for e in self.events if e["method"] != "Page.loadEventFired"]
        result = self.send("Page.navigate", {"url": url})
        if result.get("errorText"):
            raise CdpError(f"navigate {url}: {result['errorText']}")
        self.wait_event("Page.loadEventFired", timeout)

    def reload(self, timeout: float = 30) -> None:
        self.events = [e for e in self.events if e["method"] != "Page.loadEventFired"]
        self.send("Page.reload", {"ignoreCache": False})
        self.wait_event("Page.loadEventFired", timeout)

    def set_offline(self, offline: bool) -> None:
        """Emulates a network that is gone (or back), for the page and its service worker."""
        self.send("Network.enable")
        self.send("Network.emulateNetworkConditions", {
            "offline": offline, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def evaluate(self, expression: str, await_promise: bool = False):
        """The value of a JavaScript expression in the page (JSON-able values only)."""
        result = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise CdpError(f"{expression}: {text}")
        return result["result"].get("value")

    def wait_for(self, expression: str, timeout: float = 30, interval: float = 0.05,
                 await_promise: bool = False):
        """Polls until the expression (or, with await_promise, what the promise it gives
        resolves to) is truthy, exceptions counting as not yet; returns it."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression, await_promise)
                if value:
                    return value
            except CdpError:
                pass
            if time.monotonic() > deadline:
                raise CdpError(f"still false after {timeout} s: {expression}")
            time.sleep(interval)

    def tap(self, x: float, y: float, hold: float = 0.05) -> None:
        """A one-finger tap at CSS pixel (x, y) of the viewport."""
        point = {"x": x, "y": y, "radiusX": 1, "radiusY": 1, "force": 1, "id": 0}
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        time.sleep(hold)
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, x: float, y: float) -> None:
        """A left mouse click at CSS pixel (x, y) of the viewport."""
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left", "buttons": 1, "clickCount": 1})

    def screenshot(self, path: str) -> str:
        """Saves the viewport as a PNG (at device scale: 720x1280 by default)."""
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path


def _reap_group(pgid: int, grace: float = 5) -> None:
    """Waits for Chromium's helper processes (its own process group) to leave, then ends them."""
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline:
        try:
            os.killpg(pgid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.05)
    try:
        os.killpg(pgid, 9)
    except ProcessLookupError:
        pass


def _above_nine(fd: int) -> int:
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD, 10)
    os.close(fd)
    return moved


# The static server's process: serves argv[1] on 127.0.0.1, port argv[2] (0: any free one),
# and prints the port it listens on.
_SERVE = """
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.log_message = lambda *args: None
server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler)
print(server.server_address[1], flush=True)
server.serve_forever()
"""


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description="Open a folder's page in headless Chromium.")
    parser.add_argument("directory", help="folder to serve (with index.html)")
    parser.add_argument("--page", default="index.html")
    parser.add_argument("--wait", default="document.readyState === 'complete'",
                        help="JavaScript expression to wait for before acting")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--tap", action="append", default=[], metavar="X,Y")
    parser.add_argument("--reload", action="store_true", help="reload and wait again at the end")
    parser.add_argument("--eval", action="append", default=[], metavar="JS",
                        help="print the value of an expression at the end")
    parser.add_argument("--screenshot", metavar="PNG")
    args = parser.parse_args(argv)
    with StaticServer(args.directory) as server, Chromium() as browser:
        browser.navigate(server.url(args.page))
        browser.wait_for(args.wait, args.timeout)
        for tap in args.tap:
            x, y = (float(v) for v in tap.split(","))
            browser.tap(x, y)
            time.sleep(0.2)
        if args.reload:
            browser.reload()
            browser.wait_for(args.wait, args.timeout)
        for expression in args.eval:
            print(json.dumps(browser.evaluate(expression)))
        if args.screenshot:
            browser.screenshot(args.screenshot)
        for line in browser.console:
            print(line, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""A headless X display (Xvfb) with a window manager (openbox), and what its windows show.

Inside the rig's namespaces the X socket directory is a private tmpfs and abstract sockets
belong to the private network namespace, so every test may use the same display number.
"""

import dataclasses
import os
import re
import select
import shutil
import subprocess
import time

SCREEN_WIDTH = 1600
SCREEN_HEIGHT = 1000
# openbox's default theme: the frame's title bar above the client area.
TITLE_BAR_HEIGHT = 19


@dataclasses.dataclass
class WindowInfo:
    id: str
    title: str
    pid: int | None
    wm_class: list
    states: set
    focused: bool
    x: int
    y: int
    width: int
    height: int
    min_size: tuple | None
    mapped: bool

    @property
    def maximized(self):
        return {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= self.states


class Display:
    def __init__(self, number, log_dir, home):
        self.number = number
        self._home = home
        self.name = f":{number}"
        self._log_dir = log_dir
        self._xvfb = None
        self._wm = None

    @property
    def env(self):
        return {"DISPLAY": self.name}

    def start(self, timeout=20):
        read_end, write_end = os.pipe()
        with self._log("xvfb.log") as log:
            self._xvfb = subprocess.Popen(
                ["Xvfb", self.name, "-nolock", "-nolisten", "tcp", "-noreset",
                 "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24",
                 "-displayfd", str(write_end)],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT)
        os.close(write_end)
        deadline = time.monotonic() + timeout
        try:
            # Xvfb writes the number and the line feed separately and dies if the pipe
            # is gone before the second write: read the whole line.
            announced = b""
            while not announced.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [],
                                            max(0, deadline - time.monotonic()))
                chunk = os.read(read_end, 64) if ready else b""
                if not chunk:
                    raise RuntimeError(f"Xvfb {self.name} did not start (see xvfb.log)")
                announced += chunk
        finally:
            os.close(read_end)
        with self._log("openbox.log") as log:
            self._wm = subprocess.Popen(["openbox", "--sm-disable"], env=self._tool_env(),
                                        stdin=subprocess.DEVNULL, stdout=log,
                                        stderr=subprocess.STDOUT)
        deadline = time.monotonic() + timeout
        while "_NET_SUPPORTING_WM_CHECK(WINDOW)" not in self._xprop("-root",
                                                                     "_NET_SUPPORTING_WM_CHECK"):
            if time.monotonic() > deadline or self._wm.poll() is not None:
                raise RuntimeError("openbox did not start (see openbox.log)")
            time.sleep(0.05)

    def stop(self):
        for process in (self._wm, self._xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(5)
        self._wm = self._xvfb = None

    # -- windows ---------------------------------------------------------------------

    def windows(self):
        """The top-level windows the window manager manages, oldest first."""
        listing = self._xprop("-root", "_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW")
        clients = re.search(r"_NET_CLIENT_LIST\(WINDOW\): window id # (.*)", listing)
        active = re.search(r"_NET_ACTIVE_WINDOW\(WINDOW\): window id # (0x[0-9a-f]+)", listing)
        ids = re.findall(r"0x[0-9a-f]+", clients.group(1)) if clients else []
        result = []
        for window_id in ids:
            info = self._window_info(window_id, active.group(1) if active else None)
            if info is not None:
                result.append(info)
        return result

    def wait_window(self, predicate=None, pid=None, timeout=20):
        """Waits for a window of `pid` (any when None) for which predicate(info) holds."""
        deadline = time.monotonic() + timeout
        last = []
        while True:
            last = [w for w in self.windows() if pid is None or w.pid == pid]
            for window in last:
                if predicate is None or predicate(window):
                    return window
            if time.monotonic() > deadline:
                raise TimeoutError(f"no matching window within {timeout} s; windows: {last}")
            time.sleep(0.1)

    def toggle_maximize(self, window):
        """Double-clicks the window's title bar, as a user would (needs xdotool)."""
        if shutil.which("xdotool") is None:
            raise RuntimeError("toggle_maximize needs xdotool (Debian package xdotool)")
        title_bar_y = max(0, window.y - TITLE_BAR_HEIGHT // 2)
        subprocess.run(["xdotool", "mousemove", str(window.x + window.width // 2),
                        str(title_bar_y), "click", "--repeat", "2", "--delay", "80", "1"],
                       env=self._tool_env(), check=True, timeout=10, capture_output=True)

    def screenshot(self, path):
        """Writes the whole screen as PNG (needs ImageMagick's `import`)."""
        tool = "/usr/bin/import"
        if not os.path.exists(tool):
            raise RuntimeError("screenshots need ImageMagick (Debian package imagemagick)")
        subprocess.run([tool, "-display", self.name, "-window", "root", f"png:{path}"],
                       check=True, timeout=30, capture_output=True)
        return path

    # -- helpers -----------------------------------------------------------------------

    def _window_info(self, window_id, active_id):
        props = self._xprop("-id", window_id, "-f", "_NET_WM_NAME", "8c", "_NET_WM_NAME",
                            "_NET_WM_PID", "_NET_WM_STATE", "WM_CLASS", "WM_NORMAL_HINTS")
        geometry = self._run(["xwininfo", "-id", window_id])
        if not geometry:
            return None
        name = re.search(r"_NET_WM_NAME\(\w+\) = ([0-9, ]+)", props)
        title = bytes(int(b) for b in name.group(1).split(",")).decode("utf-8",
                                                                       "replace") if name else ""
        pid = re.search(r"_NET_WM_PID\(CARDINAL\) = (\d+)", props)
        state = re.search(r"_NET_WM_STATE\(ATOM\) = (.*)", props)
        wm_class = re.search(r"WM_CLASS\(STRING\) = (.*)", props)
        min_size = re.search(r"program specified minimum size: (\d+) by (\d+)", props)

        def number(label):
            found = re.search(rf"{label}:\s+(-?\d+)", geometry)
            return int(found.group(1)) if found else 0

        return WindowInfo(
            id=window_id, title=title, pid=int(pid.group(1)) if pid else None,
            wm_class=re.findall(r'"([^"]*)"', wm_class.group(1)) if wm_class else [],
            states={s.strip() for s in state.group(1).split(",") if s.strip()} if state else set(),
            focused=active_id is not None and int(active_id, 16) == int(window_id, 16),
            x=number("Absolute upper-left X"), y=number("Absolute upper-left Y"),
            width=number("Width"), height=number("Height"),
            min_size=(int(min_size.group(1)), int(min_size.group(2))) if min_size else None,
            mapped="IsViewable" in geometry)

    def _xprop(self, *args):
        return self._run(["xprop", *args])

    def _run(self, command):
        result = subprocess.run(command, env=self._tool_env(), capture_output=True, text=True,
                                timeout=10)
        return result.stdout if result.returncode == 0 else ""

    def _tool_env(self):
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": self.name,
                "HOME": self._home, "LC_ALL": "C.UTF-8"}

    def _log(self, name):
        return open(os.path.join(self._log_dir, name), "ab")

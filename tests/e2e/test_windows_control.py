"""vemra_window_ctl on real windows under openbox: size (also from maximized and full screen),
maximize, fullscreen, frameless/framed, front and close, read back from the X server."""

import re
import time

import rig
from remote_page import RemotePages

NO_SIGNIN = {"VEMRA_SHARED_SIGNIN": "0"}
FULLSCREEN = "_NET_WM_STATE_FULLSCREEN"


class WindowControlTest(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        self.settings = self.rig.settings
        self.remote = RemotePages(self.rig)
        self.shell = self.rig.start_shell(env=NO_SIGNIN)
        try:
            self.remote.loaded("main")
        except TimeoutError:
            self.fail(f"the main window did not load; standard error:\n{self.shell.stderr()}")
        self.main = self.rig.wait_window(lambda w: w.maximized and w.mapped, pid=self.shell.pid)

    def open_secondary(self, who, title):
        url = f"https://{self.settings.app_host}/app/ctl?who={who}"
        answer = self.remote.call("main", "vemra_open_window",
                                  {"url": url, "label": f"private-{who}", "title": title})
        self.assertEqual(answer, {"ok": None})
        self.remote.loaded(who)
        return self.window(title)

    def window(self, title, predicate=lambda w: w.mapped, timeout=20):
        return self.rig.wait_window(lambda w: w.title == title and predicate(w),
                                    pid=self.shell.pid, timeout=timeout)

    def ctl(self, who, op, **size):
        return self.remote.call(who, "vemra_window_ctl", {"op": op, **size})

    def frame_extents(self, window):
        out = self.rig.run(["xprop", "-id", window.id, "_NET_FRAME_EXTENTS"], text=True).stdout
        found = re.search(r"= ([0-9, ]+)", out)
        return tuple(int(n) for n in found.group(1).split(",")) if found else None

    def assert_centred(self, window):
        # The frame (title bar and borders) sits around the client area.
        left, right, top, bottom = self.frame_extents(window) or (0, 0, 0, 0)
        frame_x = window.x - left
        frame_y = window.y - top
        frame_w = window.width + left + right
        frame_h = window.height + top + bottom
        self.assertLessEqual(abs(frame_x - (rig.display.SCREEN_WIDTH - frame_w) // 2), 30, window)
        self.assertLessEqual(abs(frame_y - (rig.display.SCREEN_HEIGHT - frame_h) // 2), 30, window)

    def test_size_leaves_full_screen_and_maximized_then_sizes_and_centres(self):
        title = "sized"
        self.open_secondary("sized", title)
        self.assertEqual(self.ctl("sized", "maximize"), {"ok": None})
        self.window(title, lambda w: w.maximized)
        self.assertEqual(self.ctl("sized", "fullscreen"), {"ok": None})
        self.window(title, lambda w: FULLSCREEN in w.states)

        self.assertEqual(self.ctl("sized", "size", width=1000.5, height=600), {"ok": None})
        window = self.window(title, lambda w: not w.maximized and FULLSCREEN not in w.states
                             and w.height == 600 and w.width in (1000, 1001))
        self.assert_centred(window)

        cases = [
            # arguments, inner size
            ({}, (1280, 800)),
            ({"width": 100, "height": 100}, (320, 240)),
            ({"width": 0, "height": -5}, (320, 240)),
            ({"width": None, "height": 700}, (1280, 700)),
        ]
        for size, expected in cases:
            with self.subTest(size=size):
                self.assertEqual(self.ctl("sized", "size", **size), {"ok": None})
                window = self.window(title, lambda w: (w.width, w.height) == expected)
                self.assert_centred(window)

    def test_size_restores_the_maximized_main_window_within_its_minimum(self):
        title = self.main.title
        self.assertEqual(self.ctl("main", "size"), {"ok": None})
        window = self.window(title,
                             lambda w: not w.maximized and (w.width, w.height) == (1280, 800))
        self.assert_centred(window)
        # The main window cannot be made smaller than 480 x 360.
        self.assertEqual(self.ctl("main", "size", width=100, height=100), {"ok": None})
        window = self.window(title, lambda w: (w.width, w.height) == (480, 360))
        self.assert_centred(window)
        self.assertEqual(self.remote.call("main", "plugin:window|is_maximized"), {"ok": False})

    def test_maximize_and_fullscreen_only_switch_on(self):
        title = "states"
        self.open_secondary("states", title)
        for _ in range(2):
            self.assertEqual(self.ctl("states", "maximize"), {"ok": None})
            time.sleep(0.5)
            self.window(title, lambda w: w.maximized)
        for _ in range(2):
            self.assertEqual(self.ctl("states", "fullscreen"), {"ok": None})
            time.sleep(0.5)
            window = self.window(title, lambda w: FULLSCREEN in w.states)
        self.assertEqual((window.width, window.height),
                         (rig.display.SCREEN_WIDTH, rig.display.SCREEN_HEIGHT))

    def test_frameless_and_framed_switch_the_frame_only(self):
        framed = self.frame_extents(self.main)
        self.assertIsNotNone(framed)
        self.assertGreater(framed[2], 0, "a decorated window has a title bar")
        self.assertEqual(self.ctl("main", "frameless"), {"ok": None})
        deadline = time.monotonic() + 10
        while self.frame_extents(self.main) != (0, 0, 0, 0) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertEqual(self.frame_extents(self.main), (0, 0, 0, 0))
        self.assertEqual(self.remote.call("main", "plugin:window|is_decorated"), {"ok": False})
        self.assertEqual(self.ctl("main", "framed"), {"ok": None})
        while self.frame_extents(self.main) != framed and time.monotonic() < deadline + 10:
            time.sleep(0.1)
        self.assertEqual(self.frame_extents(self.main), framed)
        self.assertEqual(self.remote.call("main", "plugin:window|is_decorated"), {"ok": True})
        self.assertTrue(self.window(self.main.title).maximized)

    def test_front_raises_and_focuses_the_calling_window(self):
        self.open_secondary("first", "first")
        self.open_secondary("second", "second")
        self.window("second", lambda w: w.focused)
        self.assertEqual(self.ctl("first", "front"), {"ok": None})
        self.window("first", lambda w: w.focused)
        self.assertEqual(self.ctl("main", "front"), {"ok": None})
        self.window(self.main.title, lambda w: w.focused)

    def test_close_closes_only_the_calling_window(self):
        self.open_secondary("closing", "closing")
        self.remote.send("closing", {"cmd": "vemra_window_ctl", "args": {"op": "close"}})
        deadline = time.monotonic() + 20
        while any(w.title == "closing" for w in self.rig.windows()):
            self.assertLess(time.monotonic(), deadline, "the window did not close")
            time.sleep(0.1)
        self.assertTrue(self.shell.alive())
        self.assertEqual(self.remote.call("main", "vemra_window_ctl", {"op": "maximize"}),
                         {"ok": None})

    def test_bad_operations_and_arguments_leave_the_window_alone(self):
        cases = [
            ({"op": "Size"}, "vemra_window_ctl: unknown op"),
            ({"op": " size"}, "vemra_window_ctl: unknown op"),
            ({"op": ""}, "vemra_window_ctl: unknown op"),
            ({"op": "close", "width": "wide"},
             "invalid args `width` for command `vemra_window_ctl`: invalid type: string "
             "\"wide\", expected a number"),
            ({"width": 5}, "invalid args `op` for command `vemra_window_ctl`: command "
                           "vemra_window_ctl missing required key op"),
        ]
        for args, error in cases:
            with self.subTest(args=args):
                self.assertEqual(self.remote.call("main", "vemra_window_ctl", args), {"err": error})
        time.sleep(0.5)
        window = self.window(self.main.title)
        self.assertTrue(window.maximized)
        self.assertEqual((window.width, window.height), (self.main.width, self.main.height))
        self.assertTrue(self.shell.alive())


if __name__ == "__main__":
    rig.main()

"""The signed-out watcher: a sign-out made by another process clears this shell's browsing
data and sends its main window back to the start address, once per newer stamp."""

import os
import shutil
import subprocess
import time

import rig

PANEL_PAGE = """<!doctype html>
<meta charset="utf-8">
<script src="/__rig/report.js"></script>
<script>
  const cookie = document.cookie;
  document.cookie = 'visited=1; path=/; max-age=3600; secure';
  rigReport('panel', {href: location.href, cookie: cookie});
</script>
<h1>Panel</h1>
"""

REACTION = ("[vemra-signin] signed out elsewhere: clearing this app's cookies and showing "
            "the sign-in wall\n")


def sign_out(test):
    """Runs the sign-out mode as a second process, as another application would."""
    result = test.rig.run([test.rig.binary, "--vemra-signout"])
    test.assertEqual(result.returncode, 0, result.stderr)
    return time.monotonic()


class SignedOutWatcherTest(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        s = self.rig.settings
        self.rig.platform.route(s.builtin_path, PANEL_PAGE, host=s.app_host)
        self.rig.platform.route("/app/other", PANEL_PAGE, host=s.app_host)

    def start(self, args=(), env=None):
        self.shell = self.rig.start_shell(args, env)
        first = self.rig.wait_report("panel", timeout=60).data
        self.assertEqual(first["cookie"], "")
        return first

    def test_signout_elsewhere_clears_data_and_shows_the_start_address_once(self):
        self.start()
        self.rig.platform.reset()
        signed_out = sign_out(self)
        again = self.rig.wait_report("panel", timeout=10)
        reacted = self.shell.wait_stderr(REACTION, timeout=1)
        self.assertLessEqual(again.time - signed_out, 1.5 + 2.5)  # a step, then the load
        self.assertEqual(again.data, {"href": self.rig.settings.builtin_start_address,
                                      "cookie": ""})
        time.sleep(3.5)  # two more watcher steps with the same stamp: no second reaction
        self.assertEqual(self.shell.stderr().count(REACTION), 1, reacted)
        self.assertEqual(len(self.rig.platform.reports("panel")), 1)

    def test_command_line_start_address_is_the_wall(self):
        other = f"https://{self.rig.settings.app_host}/app/other"
        first = self.start(args=[other])
        self.assertEqual(first["href"], other)
        sign_out(self)
        again = self.rig.wait_report("panel", timeout=10)
        self.assertEqual(again.data, {"href": other, "cookie": ""})

    def test_switch_off_ignores_signouts(self):
        self.start(env={"VEMRA_SHARED_SIGNIN": "0"})
        sign_out(self)
        time.sleep(3.5)
        self.assertNotIn(REACTION, self.shell.stderr())
        self.assertEqual(len(self.rig.platform.reports("panel")), 1)

    def test_stamp_written_before_start_is_taken_as_seen(self):
        sign_out(self)
        self.start()
        time.sleep(3.5)
        self.assertNotIn(REACTION, self.shell.stderr())

    def test_closing_the_main_window_ends_the_watcher_and_the_process(self):
        if shutil.which("xdotool") is None:
            self.skipTest("xdotool is not installed")
        self.start()
        window = self.rig.wait_window(lambda w: w.mapped, pid=self.shell.pid)
        time.sleep(2)  # the watcher has run at least one step
        # As a user would: the window manager's close key (openbox: Alt+F4).
        self.rig.run(["xdotool", "windowactivate", "--sync", window.id, "key", "alt+F4"])
        try:
            status = self.shell.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.fail("the shell did not end after its main window closed")
        self.assertEqual(status, 0, self.shell.stderr()[-2000:])


if __name__ == "__main__":
    rig.main()

"""The sign-in start-up: a stored shared record signs the main window in through the
platform's session hand-off; every other outcome opens the start address with one log line."""

import os
import time

import rig
from rig.signin_platform import (REFRESH, SESSION, TICKET, lock_held_elsewhere, store_record,
                                 stored_record)

PANEL_PAGE = """<!doctype html>
<meta charset="utf-8">
<script src="/__rig/report.js"></script>
<script>
  rigReport('panel', {href: location.href, cookie: document.cookie,
                      panel_url: window.__QX_PANEL_URL});
</script>
<h1>Panel</h1>
"""

HANDOFF_LINE = "[vemra-signin] start: shared session \u2192 ticket hand-off\n"


def signin_lines(shell):
    """The sign-in log lines on the shell's standard error (the web engine writes there too)."""
    return "".join(line for line in shell.stderr().splitlines(keepends=True)
                   if line.startswith("[vemra-signin]"))


def outcome_line(outcome):
    return f"[vemra-signin] start: own sign-in ({outcome})\n"


class SigninStartupTest(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        self.settings = self.rig.settings
        self.rig.platform.page(self.settings.app_host, self.settings.builtin_path, PANEL_PAGE)
        self.signin = self.rig.platform.serve_signin(self.settings.app_host)

    def start(self, env=None):
        shell = self.rig.start_shell(env=env)
        self.started = time.monotonic()
        return shell

    def wait_panel(self, shell):
        try:
            return self.rig.wait_report("panel", timeout=60).data
        except TimeoutError:
            self.fail(f"no panel report; standard error:\n{shell.stderr()[-3000:]}")

    def test_stored_record_hands_off_and_lands_on_the_panel(self):
        token = self.signin.issue("user-1")
        store_record(self.rig, "user-1", token)
        shell = self.start()
        panel = self.wait_panel(shell)

        builtin = self.settings.builtin_start_address
        self.assertEqual(panel, {"href": builtin, "cookie": "session=user-1",
                                 "panel_url": builtin})
        self.assertEqual(signin_lines(shell), HANDOFF_LINE)
        [refresh] = self.rig.platform.requests(path=REFRESH)
        self.assertEqual(refresh.json(), {"refreshToken": token})
        [session] = self.rig.platform.requests(path=SESSION)
        self.assertTrue(session.query.endswith(
            "&next=" + "%2Fapp%2Forvane%3Fstandalone%3D1%26sv%3D1.0.0.2"), session.query)
        self.assertEqual(len(self.rig.platform.requests(path=TICKET)), 1)

        record = stored_record(self.rig)
        self.assertEqual(record["user_id"], "user-1")
        self.assertNotEqual(record["refresh_token"], token)
        # The renewed token is the one the platform now accepts.
        self.assertIn(record["refresh_token"], self.signin._refresh_tokens)
        self.assertGreater(record["updated_at"], 1)

    def test_refused_refresh_deletes_the_record(self):
        store_record(self.rig, "user-1", "rt-unknown-to-the-platform")
        shell = self.start()
        panel = self.wait_panel(shell)
        self.assertEqual(panel["href"], self.settings.builtin_start_address)
        self.assertEqual(panel["cookie"], "")
        self.assertEqual(signin_lines(shell), outcome_line("refused"))
        self.assertIsNone(stored_record(self.rig))
        self.assertEqual(self.rig.platform.requests(path=TICKET), [])

    def test_platform_down_is_offline(self):
        token = self.signin.issue("user-1")
        store_record(self.rig, "user-1", token)
        self.rig.platform.stop()
        shell = self.start()
        shell.wait_stderr(outcome_line("offline"), timeout=30)
        self.assertEqual(stored_record(self.rig)["refresh_token"], token)
        self.rig.wait_window(lambda w: w.mapped, pid=shell.pid, timeout=30)
        self.assertEqual(signin_lines(shell), outcome_line("offline"))

    def test_lock_held_by_another_process_is_busy_after_three_seconds(self):
        token = self.signin.issue("user-1")
        store_record(self.rig, "user-1", token)
        signin_dir = os.path.join(self.rig.tmp, "signin")
        with lock_held_elsewhere(signin_dir) as lock:
            shell = self.start(env={"VEMRA_SIGNIN_DIR": signin_dir})
            shell.wait_stderr(outcome_line("busy"), timeout=30)
            waited = time.monotonic() - self.started
            panel = self.wait_panel(shell)
        self.assertGreaterEqual(waited, 3.0)
        self.assertEqual(panel["href"], self.settings.builtin_start_address)
        self.assertEqual(self.rig.platform.requests(path=REFRESH), [])
        self.assertEqual(stored_record(self.rig)["refresh_token"], token)
        self.assertTrue(os.path.exists(lock))

    def test_no_record_and_switch_off(self):
        for env, line in (({}, outcome_line("no-record")),
                          ({"VEMRA_SHARED_SIGNIN": "0"}, "[vemra-signin] start: off\n")):
            shell = self.start(env=env)
            self.assertEqual(self.wait_panel(shell)["href"],
                             self.settings.builtin_start_address)
            self.assertEqual(signin_lines(shell), line)
            shell.stop()
        self.assertEqual(self.rig.platform.requests(path=REFRESH), [])


if __name__ == "__main__":
    rig.main()

"""Sign-outs from many processes at once beside a running shell, and a lock left behind by a
holder that was killed."""

import os
import signal
import subprocess
import threading
import time

import rig
from rig.signin_platform import LOGOUT, store_record, stored_record

NO_RECORD = "shared sign-in: signed out (no record)\n"
REMOVED = "shared sign-in: signed out (record removed)\n"
BUSY = "shared sign-in: sign-out failed (busy)\n"
REACTION = ("[vemra-signin] signed out elsewhere: clearing this app's cookies and showing "
            "the sign-in wall\n")
PANEL_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>rigReport('panel', location.href);</script>
"""


class SigninReliabilityTest(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        self.signin = self.rig.platform.serve_signin(self.rig.settings.app_host)
        self.signin_dir = os.path.join(self.rig.tmp, "signin")
        self.env = {**self.rig.env, "VEMRA_SIGNIN_DIR": self.signin_dir}
        self.stamp_file = os.path.join(self.signin_dir, "signed-out-at")

    def sign_out(self, **popen):
        return subprocess.Popen([self.rig.binary, "--vemra-signout"], env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, **popen)

    def read_stamp(self):
        try:
            with open(self.stamp_file) as f:
                text = f.read()
        except FileNotFoundError:
            return 0
        return int(text) if text.endswith("\n") else None  # None: caught mid-write

    def test_eight_signouts_at_once_beside_a_running_shell(self):
        self.rig.platform.route(self.rig.settings.builtin_path, PANEL_PAGE)
        shell = self.rig.start_shell(env={"VEMRA_SIGNIN_DIR": self.signin_dir})
        self.rig.wait_report("panel", timeout=60)

        seen, watching = [], threading.Event()
        watching.set()

        def watch_stamp():
            while watching.is_set():
                value = self.read_stamp()
                if value is not None and (not seen or seen[-1] != value):
                    seen.append(value)
                time.sleep(0.002)

        watcher = threading.Thread(target=watch_stamp, daemon=True)
        watcher.start()
        successes = 0
        try:
            for _ in range(3):
                runs = [self.sign_out() for _ in range(8)]
                for run in runs:
                    out, err = run.communicate(timeout=60)
                    result = (run.returncode, out.decode(), err.decode())
                    self.assertIn(result, [(0, NO_RECORD, ""), (2, "", BUSY)])
                    successes += result[0] == 0
                time.sleep(3.5)  # at least two watcher steps after the last write
        finally:
            watching.clear()
            watcher.join()

        self.assertEqual(seen, sorted(seen), "the stamp only grows")
        self.assertGreaterEqual(seen[-1] - seen[1], successes - 1)
        reactions = shell.stderr().count(REACTION)
        # One reaction per newer stamp the shell saw: at least one per round, never two for
        # one stamp, and one reload of the panel for each.
        self.assertGreaterEqual(reactions, 3)
        self.assertLessEqual(reactions, len(seen) - 1)
        self.assertEqual(len(self.rig.platform.reports("panel")), 1 + reactions)
        self.assertTrue(shell.alive())

    def test_lock_of_a_killed_holder_is_taken_after_twenty_seconds(self):
        store_record(self.rig, "user-1", self.signin.issue("user-1"))
        slow = threading.Event()
        slow.set()

        def slow_logout(request):
            while slow.is_set():
                time.sleep(0.05)
            return rig.Response(status=200, body="{}", content_type="application/json")

        self.signin.answer[LOGOUT] = slow_logout
        holder = self.sign_out()
        lock = os.path.join(self.signin_dir, "device.lock")
        deadline = time.monotonic() + 20
        while not self.rig.platform.requests(path=LOGOUT) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(os.path.exists(lock), "the holder holds the lock during the logout")
        time.sleep(6)  # the holder refreshes its lock while it waits
        holder.send_signal(signal.SIGKILL)
        holder.communicate(timeout=10)
        slow.clear()
        killed_at = time.time()
        last_refresh = os.stat(lock).st_mtime
        self.assertGreater(last_refresh, killed_at - 6, "the lock was refreshed while held")

        while True:
            run = self.sign_out()
            out, err = run.communicate(timeout=60)
            if run.returncode == 0:
                break
            self.assertEqual((run.returncode, err.decode()), (2, BUSY))
            self.assertLess(time.time() - last_refresh, 30)
        taken_after = time.time() - last_refresh
        self.assertEqual(out.decode(), REMOVED)
        self.assertGreaterEqual(taken_after, 20)
        self.assertLess(taken_after, 20 + 3 + 3)
        self.assertIsNone(stored_record(self.rig))
        self.assertFalse(os.path.exists(lock))


if __name__ == "__main__":
    rig.main()

"""The command-line sign-in modes: their lines, streams and exit statuses, without a window,
a display or the window libraries."""

import os
import subprocess
import time

import rig
from rig.signin_platform import (LOGOUT, lock_held_elsewhere, lock_login_collection,
                                 store_record, stored_record)

STATE = "--vemra-signin-state"
SIGNOUT = "--vemra-signout"
SIGNED_IN = "shared sign-in: signed in\n"
SIGNED_OUT = "shared sign-in: signed out\n"
REMOVED = "shared sign-in: signed out (record removed)\n"
NO_RECORD = "shared sign-in: signed out (no record)\n"


def failed(code):
    return f"shared sign-in: sign-out failed ({code})\n"


class ModesTestCase(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        self.signin = self.rig.platform.serve_signin(self.rig.settings.app_host)
        self.signin_dir = os.path.join(self.rig.tmp, "signin")

    def mode(self, *args, env=None):
        """(exit status, standard output, standard error) of one run, with no display."""
        full_env = {k: v for k, v in self.rig.env.items() if k != "DISPLAY"}
        full_env["VEMRA_SIGNIN_DIR"] = self.signin_dir
        full_env.update(env or {})
        result = subprocess.run([self.rig.binary, *args], env=full_env, capture_output=True,
                                timeout=60)
        return result.returncode, result.stdout.decode(), result.stderr.decode()


class SigninModesTest(ModesTestCase):
    def test_state_and_signout_with_and_without_a_record(self):
        self.assertEqual(self.mode(STATE), (0, SIGNED_OUT, ""))
        self.assertEqual(self.mode(SIGNOUT), (0, NO_RECORD, ""))
        self.assertEqual(self.rig.platform.requests(path=LOGOUT), [])

        token = self.signin.issue("user-1")
        store_record(self.rig, "user-1", token)
        self.assertEqual(self.mode(STATE), (0, SIGNED_IN, ""))
        before = time.time() * 1000
        self.assertEqual(self.mode(SIGNOUT, "https://ignored.example/"), (0, REMOVED, ""))
        self.assertEqual(self.signin.logouts, [{"everywhere": True, "refreshToken": token}])
        self.assertIsNone(stored_record(self.rig))
        with open(os.path.join(self.signin_dir, "signed-out-at")) as f:
            self.assertGreaterEqual(int(f.read()), before)
        self.assertEqual(self.mode(STATE), (0, SIGNED_OUT, ""))

    def test_state_wins_and_the_switch_is_not_consulted(self):
        store_record(self.rig, "user-1", self.signin.issue("user-1"))
        for args in ((SIGNOUT, STATE), (STATE, SIGNOUT)):
            self.assertEqual(self.mode(*args), (0, SIGNED_IN, ""), args)
        self.assertEqual(self.mode(STATE, env={"VEMRA_SHARED_SIGNIN": "0"}), (0, SIGNED_IN, ""))
        self.assertEqual(self.mode(SIGNOUT, env={"VEMRA_SHARED_SIGNIN": "0"}), (0, REMOVED, ""))

    def test_modes_load_no_window_library(self):
        window_side = ("libgtk-3", "libwebkit2gtk", "libvemra-orvane-shell")
        # The sanitizer build's executable also links libcurl (tools/test-sanitized); the
        # window side stays out all the same.
        state_not_loaded = ("libvemra-orvane-signout",)
        if os.environ.get("VEMRA_E2E_SANITIZED") != "1":
            state_not_loaded += ("libcurl",)
        for mode, not_loaded in ((STATE, window_side + state_not_loaded),
                                 (SIGNOUT, window_side)):
            status, _, loaded = self.mode(mode, env={"LD_DEBUG": "files"})
            self.assertEqual(status, 0)
            for library in not_loaded:
                self.assertNotIn(library, loaded, mode)
        self.assertIn("libvemra-orvane-signout", loaded)

    def test_busy_lock(self):
        store_record(self.rig, "user-1", self.signin.issue("user-1"))
        with lock_held_elsewhere(self.signin_dir):
            started = time.monotonic()
            self.assertEqual(self.mode(STATE), (0, SIGNED_IN, ""))
            self.assertLess(time.monotonic() - started, 2.0)  # the state mode takes no lock
            started = time.monotonic()
            self.assertEqual(self.mode(SIGNOUT), (2, "", failed("busy")))
            self.assertGreaterEqual(time.monotonic() - started, 3.0)
        self.assertIsNotNone(stored_record(self.rig))
        self.assertFalse(os.path.exists(os.path.join(self.signin_dir, "signed-out-at")))

    def test_locked_store(self):
        store_record(self.rig, "user-1", self.signin.issue("user-1"))
        lock_login_collection(self.rig)
        self.assertEqual(self.mode(STATE), (0, SIGNED_OUT, ""))
        self.assertEqual(self.mode(SIGNOUT), (2, "", failed("no-vault")))
        self.assertFalse(os.path.exists(os.path.join(self.signin_dir, "signed-out-at")))


class NoSecretServiceTest(ModesTestCase):
    rig_options = {"keyring": False}

    def test_no_secret_service(self):
        # A bus where nothing answers: the session bus itself would start a Secret Service
        # on demand.
        no_bus = {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.rig.tmp}/no-bus"}
        self.assertEqual(self.mode(STATE, env=no_bus), (0, SIGNED_OUT, ""))
        self.assertEqual(self.mode(SIGNOUT, env=no_bus), (2, "", failed("no-vault")))


if __name__ == "__main__":
    rig.main()

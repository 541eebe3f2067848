"""gnome-keyring's Secret Service on the rig's private session bus, unlocked."""

import subprocess
import time

SECRET_SERVICE = "org.freedesktop.secrets"
UNLOCK_PASSWORD = b"test"


def _name_has_owner(env, name):
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
         "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
        env=env, capture_output=True, text=True, timeout=10)
    return result.returncode == 0 and "boolean true" in result.stdout


class Keyring:
    def __init__(self, env, log_path):
        self._env = env
        self._log_path = log_path
        self._process = None

    def start(self, timeout=20):
        # A non-empty password creates and unlocks the login keyring without a prompt.
        with open(self._log_path, "ab") as log:
            self._process = subprocess.Popen(
                ["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                env=self._env, stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT)
        self._process.stdin.write(UNLOCK_PASSWORD)
        self._process.stdin.close()
        deadline = time.monotonic() + timeout
        while not _name_has_owner(self._env, SECRET_SERVICE):
            if time.monotonic() > deadline or self._process.poll() is not None:
                raise RuntimeError("gnome-keyring did not start (see keyring.log)")
            time.sleep(0.05)

    def stop(self):
        if self._process and self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(5)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait(5)
        self._process = None

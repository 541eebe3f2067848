"""The end-to-end rig: everything a test needs around the real binary, inside the private
namespaces that in-namespace.sh made.

    with Rig("boot") as rig:
        rig.platform.page(rig.settings.app_host, "/app/orvane", "<script>...</script>")
        shell = rig.start_shell(env={"VEMRA_SHARED_SIGNIN": "0"})
        report = rig.wait_report("boot", timeout=30)
        window = rig.wait_window(lambda w: w.maximized, pid=shell.pid)
"""

import itertools
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from .display import Display
from .fake_platform import FakePlatform
from .keyring import Keyring
from .settings import read_build_settings
from .shell_process import ShellProcess
from .tls import make_test_certificates

HOSTS_FILE = "/etc/hosts"
CA_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"
SYSTEM_PATH = "/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
PASSED_THROUGH = ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS")

FAKE_SPD_SAY = """#!/usr/bin/python3
import json, os, sys
with open(os.environ.get("VEMRA_E2E_SPEECH_LOG", {log!r}), "a") as log:
    log.write(json.dumps(sys.argv[1:]) + "\\n")
"""

_display_numbers = itertools.count(int(os.environ.get("VEMRA_E2E_DISPLAY_BASE", "90")))


def binary_path():
    return os.environ["VEMRA_E2E_BINARY"]


def build_dir():
    return os.environ["VEMRA_E2E_BUILD_DIR"]


class Rig:
    """Starts the display, the Secret Service, the fake platform and host/CA mounts;
    `stop()` (or leaving the `with` block) ends all of them and every started program."""

    def __init__(self, name="rig", site=None, extra_hosts=(), keyring=True, speech=True):
        if os.environ.get("VEMRA_E2E_INSIDE") != "1":
            raise RuntimeError("the rig runs only inside tests/e2e/rig/in-namespace.sh")
        self.name = name
        self.binary = binary_path()
        self.build_dir = build_dir()
        self.settings = read_build_settings(self.build_dir)
        self.hosts = self.settings.test_hosts() + [h for h in extra_hosts]
        self._site = site
        self._want_keyring = keyring
        self._want_speech = speech
        self._mounts = []
        self._programs = []
        self._names = itertools.count(1)
        self.platform = None
        self.display = None
        self.keyring = None
        self.tmp = None

    # -- lifecycle -----------------------------------------------------------------------

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        test = os.environ.get("VEMRA_E2E_TEST", "test")
        self.artifacts = os.path.join(self.build_dir, "e2e-artifacts", test, self.name)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        self.tmp = tempfile.mkdtemp(prefix="rig-", dir=os.environ.get("VEMRA_E2E_WORK"))
        self.home = self._dir("home")
        self.speech_log = os.path.join(self.tmp, "spd-say.log")
        runtime_dir = self._dir("run")
        os.chmod(runtime_dir, 0o700)
        self.env = {
            "PATH": f"{self._dir('bin')}:{SYSTEM_PATH}" if self._want_speech else SYSTEM_PATH,
            "HOME": self.home,
            "XDG_DATA_HOME": self._dir("home/.local/share"),
            "XDG_CONFIG_HOME": self._dir("home/.config"),
            "XDG_CACHE_HOME": self._dir("home/.cache"),
            "XDG_STATE_HOME": self._dir("home/.local/state"),
            "XDG_RUNTIME_DIR": runtime_dir,
            "TMPDIR": self._dir("tmp"),
            "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
            "NO_AT_BRIDGE": "1",
            "VEMRA_E2E_SPEECH_LOG": self.speech_log,
        }
        self.env.update({k: os.environ[k] for k in PASSED_THROUGH if k in os.environ})
        if self._want_speech:
            self._write_fake_speech()

        domain = self.settings.platform_domain
        self.certificates = make_test_certificates(
            os.path.join(self.tmp, "tls"), self.hosts + [f"*.{domain}", "localhost"])
        self._mount_hosts_and_ca()

        self.display = Display(next(_display_numbers), self.artifacts, self.home)
        self.display.start()
        self.env.update(self.display.env)
        if self._want_keyring:
            self.keyring = Keyring(self.env, os.path.join(self.artifacts, "keyring.log"))
            self.keyring.start()
        self.platform = FakePlatform(self.certificates, site_dir=self._site,
                                     log_path=os.path.join(self.artifacts, "platform.log"))
        self.platform.start()

    def stop(self):
        steps = [self._last_screen]
        steps += [program.stop for program in reversed(self._programs)]
        steps += [getattr(self.platform, "stop", None), getattr(self.keyring, "stop", None),
                  getattr(self.display, "stop", None), self._unmount]
        for step in steps:
            if step is None:
                continue
            try:
                step()
            except Exception as error:
                print(f"rig: clean-up step failed: {error!r}", file=sys.stderr)
        self._programs.clear()
        if self.tmp:
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None

    # -- programs --------------------------------------------------------------------------

    def start_shell(self, args=(), env=None, binary=None, name=None):
        """Starts the binary under test (or `binary`) with `args`. The environment is the
        rig's (no locale variables, no VEMRA_* switches) updated with `env`; a None value
        removes a variable."""
        full_env = dict(self.env)
        for key, value in (env or {}).items():
            if value is None:
                full_env.pop(key, None)
            else:
                full_env[key] = value
        program = ShellProcess([binary or self.binary, *args], full_env, self.artifacts,
                               name or f"shell-{next(self._names)}")
        self._programs.append(program)
        return program

    def run(self, command, timeout=30, **kwargs):
        """Runs a helper command (xdotool, secret-tool, ...) in the rig's environment."""
        return subprocess.run(command, env=self.env, timeout=timeout, capture_output=True,
                              **kwargs)

    # -- what happened -----------------------------------------------------------------------

    def wait_report(self, name, timeout=30):
        return self.platform.wait_report(name, timeout)

    def windows(self):
        return self.display.windows()

    def window_info(self, pid=None):
        """The first window of `pid` (any program when None), or None."""
        found = [w for w in self.display.windows() if pid is None or w.pid == pid]
        return found[0] if found else None

    def wait_window(self, predicate=None, pid=None, timeout=20):
        return self.display.wait_window(predicate, pid, timeout)

    def toggle_maximize(self, window):
        self.display.toggle_maximize(window)

    def screenshot(self, path):
        """Saves the screen as PNG; a relative path lands in the artifacts directory."""
        return self.display.screenshot(os.path.join(self.artifacts, path))

    def speech_calls(self):
        """The argument vectors the fake spd-say was started with, oldest first."""
        if not os.path.exists(self.speech_log):
            return []
        with open(self.speech_log) as f:
            return [json.loads(line) for line in f if line.strip()]

    def wait_speech_calls(self, count, timeout=30):
        """The fake spd-say's argument vectors once there are at least `count` of them;
        raises TimeoutError with what was logged when they do not come in time."""
        deadline = time.monotonic() + timeout
        while True:
            calls = self.speech_calls()
            if len(calls) >= count:
                return calls
            if time.monotonic() > deadline:
                raise TimeoutError(f"{len(calls)} of {count} speech calls: {calls}")
            time.sleep(0.05)

    # -- helpers -------------------------------------------------------------------------

    def _dir(self, relative):
        path = os.path.join(self.tmp, relative)
        os.makedirs(path, exist_ok=True)
        return path

    def _write_fake_speech(self):
        path = os.path.join(self.tmp, "bin", "spd-say")
        with open(path, "w") as f:
            f.write(FAKE_SPD_SAY.format(log=self.speech_log))
        os.chmod(path, 0o755)

    def _mount_hosts_and_ca(self):
        hosts = os.path.join(self.tmp, "hosts")
        with open(hosts, "w") as f:
            f.write(f"127.0.0.1 localhost {' '.join(self.hosts)}\n::1 localhost\n")
        bundle = os.path.join(self.tmp, "ca-certificates.crt")
        with open(bundle, "wb") as out:
            with open(CA_BUNDLE, "rb") as system:
                out.write(system.read().rstrip(b"\n") + b"\n")
            with open(self.certificates.ca_cert, "rb") as ca:
                out.write(ca.read())
        for source, target in ((hosts, HOSTS_FILE), (bundle, CA_BUNDLE)):
            subprocess.run(["mount", "--bind", source, target], check=True, timeout=10)
            self._mounts.append(target)

    def _unmount(self):
        while self._mounts:
            subprocess.run(["umount", "--lazy", self._mounts.pop()], check=True, timeout=10)

    def _last_screen(self):
        if self.display and os.path.exists("/usr/bin/import"):
            self.screenshot("last-screen.png")


class RigTestCase(unittest.TestCase):
    """A test case with a fresh rig per test method (`self.rig`); options for it go in
    the class attribute `rig_options`."""

    rig_options = {}

    def setUp(self):
        if not os.path.exists(binary_path()):
            self.skipTest(f"{binary_path()} is not built")
        self.rig = Rig(self._testMethodName, **self.rig_options)
        self.rig.__enter__()
        self.addCleanup(self.rig.stop)



class ProbeTestCase(RigTestCase):
    """A RigTestCase that also runs the test probe program (`self.probe_path`), a shell with
    the program's own context and permission tables whose windows the test chooses."""

    def setUp(self):
        super().setUp()
        self.probe_path = os.path.join(self.rig.build_dir, "tests", "e2e", "bridge_probe")
        if not os.path.exists(self.probe_path):
            self.skipTest("bridge_probe is not built")

def main():
    """Runs the calling module's tests; exit status 77 (skip) when every test skipped.
    When CI is set, any skipped test fails the run instead."""
    program = unittest.main(module="__main__", exit=False, verbosity=2)
    result = program.result
    if result.skipped and os.environ.get("CI"):
        print(f"{len(result.skipped)} test(s) skipped; CI is set, so that fails", file=sys.stderr)
        sys.exit(1)
    if result.testsRun and len(result.skipped) == result.testsRun:
        sys.exit(77)
    sys.exit(0 if result.wasSuccessful() else 1)

"""The sign-in exchanges through an HTTPS proxy taken from the environment: the start-up
hand-off and the sign-out mode reach the platform through the proxy's tunnel."""

import subprocess

import rig
from rig import ConnectProxy
from rig.signin_platform import LOGOUT, REFRESH, store_record, stored_record

PANEL_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>rigReport('panel', {href: location.href, cookie: document.cookie});</script>
"""


class SigninThroughProxyTest(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        s = self.rig.settings
        self.rig.platform.page(s.app_host, s.builtin_path, PANEL_PAGE)
        self.signin = self.rig.platform.serve_signin(s.app_host)
        self.proxy = ConnectProxy()
        self.proxy.start()
        self.addCleanup(self.proxy.stop)
        self.proxy_env = {"https_proxy": self.proxy.url, "HTTPS_PROXY": self.proxy.url}
        self.target = f"{s.app_host}:443"

    def test_startup_hands_off_through_the_proxy(self):
        store_record(self.rig, "user-1", self.signin.issue("user-1"))
        shell = self.rig.start_shell(env=self.proxy_env)
        panel = self.rig.wait_report("panel", timeout=60).data
        self.assertIn("[vemra-signin] start: shared session \u2192 ticket hand-off\n",
                      shell.stderr())
        self.assertEqual(panel["cookie"], "session=user-1")
        self.assertIn(self.target, self.proxy.targets)
        self.assertEqual(len(self.rig.platform.requests(path=REFRESH)), 1)

    def test_signout_mode_reaches_the_platform_through_the_proxy(self):
        token = self.signin.issue("user-1")
        store_record(self.rig, "user-1", token)
        result = subprocess.run([self.rig.binary, "--vemra-signout"],
                                env={**self.rig.env, **self.proxy_env}, capture_output=True,
                                timeout=60)
        self.assertEqual((result.returncode, result.stdout),
                         (0, b"shared sign-in: signed out (record removed)\n"))
        self.assertEqual(self.signin.logouts, [{"everywhere": True, "refreshToken": token}])
        self.assertEqual(self.proxy.targets, [self.target])
        self.assertIsNone(stored_record(self.rig))

    def test_no_proxy_goes_straight_to_the_platform(self):
        store_record(self.rig, "user-1", self.signin.issue("user-1"))
        env = {**self.rig.env, **self.proxy_env, "no_proxy": self.rig.settings.app_host}
        result = subprocess.run([self.rig.binary, "--vemra-signout"], env=env,
                                capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(self.rig.platform.requests(path=LOGOUT)), 1)
        self.assertEqual(self.proxy.targets, [])


if __name__ == "__main__":
    rig.main()

"""The main window at start-up: the address it opens, its title, its maximized state and
the two globals the initialisation script gives the page."""

import shutil

import rig

BOOT_PAGE = """<!doctype html>
<meta charset="utf-8">
<title>boot page</title>
<script src="/__rig/report.js"></script>
<script>
  const own = (name) => Object.prototype.hasOwnProperty.call(window, name);
  rigReport('boot', {
    href: location.href,
    has_panel_url: own('__QX_PANEL_URL'),
    panel_url: window.__QX_PANEL_URL,
    has_boot_lang: own('__QX_BOOT_LANG'),
    boot_lang: window.__QX_BOOT_LANG,
  });
</script>
<h1>Test page</h1>
"""

NO_SIGNIN = {"VEMRA_SHARED_SIGNIN": "0"}


class MainWindowTest(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        self.settings = self.rig.settings
        # Every panel path on every host and port answers with the same reporting page,
        # so a wrongly chosen address still reports where the window went.
        self.rig.platform.route("/app/", BOOT_PAGE, prefix=True)

    def start_and_wait_boot(self, args=(), env=None):
        shell = self.rig.start_shell(args, {**NO_SIGNIN, **(env or {})})
        try:
            return shell, self.rig.wait_report("boot", timeout=60).data
        except TimeoutError:
            self.fail(f"no boot report; exit status {shell.returncode}, "
                      f"standard error:\n{shell.stderr()[-3000:]}")

    def test_default_start_opens_builtin_address_maximized_with_english_title(self):
        shell, boot = self.start_and_wait_boot()
        builtin = self.settings.builtin_start_address
        self.assertEqual(boot, {"href": builtin, "has_panel_url": True, "panel_url": builtin,
                                "has_boot_lang": True, "boot_lang": ""})
        window = self.rig.wait_window(lambda w: w.maximized and w.mapped, pid=shell.pid)
        self.assertEqual(window.title, "Orvane")
        self.assertEqual(window.width, rig.display.SCREEN_WIDTH)
        self.assertEqual(window.min_size, (480, 360))
        self.assertIn("[vemra-signin] start: off", shell.stderr())
        self.rig.screenshot("main-window.png")
        self.assertTrue(shell.alive())

    def test_unmaximized_window_has_the_default_inner_size(self):
        if shutil.which("xdotool") is None:
            self.skipTest("xdotool is not installed")
        shell, _ = self.start_and_wait_boot()
        window = self.rig.wait_window(lambda w: w.maximized and w.mapped, pid=shell.pid)
        self.rig.toggle_maximize(window)
        window = self.rig.wait_window(lambda w: not w.maximized and w.width == 1280,
                                      pid=shell.pid, timeout=10)
        self.assertEqual((window.width, window.height), (1280, 800))

    def test_persian_locale_gives_persian_title_and_boot_language(self):
        shell, boot = self.start_and_wait_boot(env={"LANG": "fa_IR.UTF-8"})
        self.assertEqual((boot["panel_url"], boot["boot_lang"]),
                         (self.settings.builtin_start_address, "fa"))
        window = self.rig.wait_window(lambda w: w.maximized and w.mapped, pid=shell.pid)
        self.assertEqual(window.title, "اوروان")

    def test_start_address_on_the_application_host_is_used_as_typed(self):
        app = self.settings.app_host
        cases = [
            # argument, address the window opens
            (f"https://{app}/app/other?x=1", f"https://{app}/app/other?x=1"),
            (f"https://{app}:443/app/other?x=1", f"https://{app}/app/other?x=1"),
            (f"https://{app}:8443/app/other?x=1#top", f"https://{app}:8443/app/other?x=1#top"),
        ]
        for argument, opened in cases:
            with self.subTest(argument=argument):
                shell, boot = self.start_and_wait_boot([argument])
                self.assertEqual((boot["href"], boot["panel_url"]), (opened, argument))
                shell.stop()
                self.rig.platform.reset()

    def test_start_address_elsewhere_falls_back_to_the_builtin_address(self):
        app, other = self.settings.app_host, self.settings.other_host
        builtin = self.settings.builtin_start_address
        for argument in (f"https://{other}/app/orvane?standalone=1",
                         f"http://{app}/app/other?x=1",
                         f"https://evil{self.settings.platform_domain}/app/other"):
            with self.subTest(argument=argument):
                shell, boot = self.start_and_wait_boot([argument, f"https://{app}/app/second"])
                self.assertEqual((boot["href"], boot["panel_url"]), (builtin, builtin))
                shell.stop()
                paths = [r.url for r in self.rig.platform.requests() if r.path.startswith("/app/")]
                self.assertEqual(paths, [builtin])
                self.rig.platform.reset()


if __name__ == "__main__":
    rig.main()

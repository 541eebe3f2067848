"""Secondary panel windows (vemra_open_window), the gate and ready commands, further instances
(vemra_open_app_window) and the launcher guard, in the real shell."""

import os
import signal
import time

import rig
from remote_page import RemotePages

NO_SIGNIN = {"VEMRA_SHARED_SIGNIN": "0"}

# The panel page of the guard test: reports each arrival, then goes to the launcher.
GUARD_PANEL = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
  rigReportSync('panel', {href: location.href});
  setTimeout(() => { location.href = '/'; }, 200);
</script>
"""

# The launcher: a page that is still there after 3 s reports what the guard stored.
LAUNCHER = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
  setTimeout(() => rigReport('stayed', {href: location.href,
                                        record: sessionStorage.getItem('vemra.scope.bounce')}),
             3000);
</script>
"""


class SecondaryWindowsTest(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        self.settings = self.rig.settings
        self.app = self.settings.app_host
        self.remote = RemotePages(self.rig)

    def start(self, args=()):
        self.shell = self.rig.start_shell(args, env=NO_SIGNIN)
        try:
            return self.remote.loaded("main")
        except TimeoutError:
            self.fail(f"the main window did not load; standard error:\n{self.shell.stderr()}")

    def open(self, who, **args):
        url = f"https://{self.app}/app/game?who={who}"
        return self.remote.call("main", "vemra_open_window", {"url": url, **args})

    def windows_of_shell(self):
        return [w for w in self.rig.windows() if w.pid == self.shell.pid]

    def test_labelled_window_gets_the_builtin_panel_address_and_the_page_script(self):
        builtin = self.settings.builtin_start_address
        typed = f"https://{self.app}/app/orvane?from=command-line"
        main = self.start([typed])
        self.assertEqual((main["panel_url"], main["has_boot_lang"], main["guard"]),
                         (typed, True, True))

        self.assertEqual(self.open("game", label="vemra-battle-1", title="Battle"), {"ok": None})
        game = self.remote.loaded("game")
        self.assertEqual(game, {**game, "href": f"https://{self.app}/app/game?who=game",
                                "panel_url": builtin, "has_boot_lang": False, "guard": True,
                                "scope_target": "function"})
        window = self.rig.wait_window(lambda w: w.title == "Battle" and w.mapped,
                                      pid=self.shell.pid)
        self.assertEqual((window.width, window.height), (1280, 800))
        self.assertFalse(window.maximized)
        self.rig.wait_window(lambda w: w.title == "Battle" and w.focused, pid=self.shell.pid)

        # The same label again, also with another address and size: nothing new opens, the
        # window keeps its page and comes to the front.
        self.assertEqual(self.remote.call("main", "vemra_window_ctl", {"op": "front"}),
                         {"ok": None})
        self.rig.wait_window(lambda w: w.title != "Battle" and w.focused, pid=self.shell.pid)
        self.assertEqual(self.open("other", label="vemra-battle-1", width=600), {"ok": None})
        self.rig.wait_window(lambda w: w.title == "Battle" and w.focused, pid=self.shell.pid)
        time.sleep(1)
        self.assertEqual(len(self.windows_of_shell()), 2)
        self.assertEqual(self.rig.platform.reports("loaded-other"), [])

        # The label decides what the new window's pages may call; gate and ready want the
        # main window's own page.
        cases = [
            ("game", "vemra_gate_show", {"err": "gate: not the application's own page"}),
            ("game", "vemra_gate_open", {"err": "gate: not the application's own page"}),
            ("game", "vemra_app_ready", {"err": "ready: not the application's own page"}),
            ("main", "vemra_gate_show", {"ok": None}),
            ("main", "vemra_app_ready", {"ok": None}),
            ("main", "vemra_app_ready", {"ok": None}),
        ]
        for who, command, answer in cases:
            with self.subTest(who=who, command=command):
                self.assertEqual(self.remote.call(who, command), answer)

    def test_default_label_title_and_clamped_size_and_no_commands(self):
        self.start()
        self.assertEqual(self.open("plain", width=100, height=100), {"ok": None})
        self.remote.loaded("plain")
        window = self.rig.wait_window(lambda w: w.title == "ومرا" and w.mapped,
                                      pid=self.shell.pid)
        self.assertEqual((window.width, window.height), (480, 360))
        # Refused by the permission check (or before the call leaves the page); the window
        # stays open.
        for command, args in (("vemra_window_ctl", {"op": "close"}), ("vemra_gate_show", {})):
            with self.subTest(command=command):
                answer = self.remote.call("plain", command, args)
                self.assertNotIn("ok", answer)
                if "Command" in answer["err"]:
                    self.assertEqual(answer["err"], f"Command {command} not allowed by ACL")
        time.sleep(0.5)
        self.assertIn("ومرا", [w.title for w in self.windows_of_shell()])
        # An empty title is kept; a label of punctuation only is the default label, which
        # exists now.
        self.assertEqual(self.open("blank", label="private-b", title=""), {"ok": None})
        self.remote.loaded("blank")
        self.assertEqual(self.open("again", label="!!"), {"ok": None})
        time.sleep(1)
        self.assertEqual(sorted(w.title for w in self.windows_of_shell()),
                         sorted(["", "ومرا", "Orvane"]))

    def test_addresses_off_the_application_host_are_refused(self):
        self.start()
        cases = [
            (f"http://{self.app}/app/game", "vemra_open_window: foreign host refused"),
            (f"https://{self.settings.other_host}/app/game",
             "vemra_open_window: foreign host refused"),
            ("/app/game", "vemra_open_window: bad address"),
        ]
        for url, error in cases:
            with self.subTest(url=url):
                self.assertEqual(self.remote.call("main", "vemra_open_window", {"url": url}),
                                 {"err": error})
        self.assertEqual(len(self.windows_of_shell()), 1)

    def test_a_flood_with_one_label_opens_one_window(self):
        self.start()
        script = f"""
          const calls = [];
          for (let i = 0; i < 40; i++) {{
            calls.push(window.__VEMRA_SHELL__.core.invoke("vemra_open_window", {{
              url: "https://{self.app}/app/game?who=flood" + i, label: "private-flood"}})
              .then(() => "ok", (e) => e));
          }}
          return await Promise.all(calls);"""
        answers = self.remote.script("main", script)["ok"]
        refusal = "a window with the label `private-flood` already exists"
        self.assertEqual(set(answers) - {"ok", refusal}, set())
        time.sleep(2)
        self.assertEqual(len(self.windows_of_shell()), 2)

    def test_closing_windows_with_requests_queued_does_not_crash(self):
        self.start()
        self.assertEqual(self.open("busy", label="private-busy"), {"ok": None})
        self.remote.loaded("busy")
        script = """
          const ops = ["size", "front", "frameless", "framed", "maximize", "fullscreen"];
          const ctl = (op) => window.__VEMRA_SHELL__.core.invoke("vemra_window_ctl", {op});
          for (let i = 0; i < 60; i++) {
            ctl(ops[i % 6]);
            if (i === 30) ctl("close");
          }
          return "sent";"""
        self.remote.send("busy", {"js": script})
        deadline = time.monotonic() + 20
        while len(self.windows_of_shell()) > 1:
            self.assertLess(time.monotonic(), deadline, "the window did not close")
            time.sleep(0.1)
        time.sleep(1)
        self.assertTrue(self.shell.alive(), self.shell.stderr())
        self.assertEqual(self.remote.call("main", "vemra_app_ready"), {"ok": None})

    def test_open_app_window_starts_another_instance_on_the_normalised_address(self):
        self.start()
        url = f"https://{self.app.upper()}:8443/app/second?who=second#top"
        self.assertEqual(self.remote.call("main", "vemra_open_app_window", {"url": url}),
                         {"ok": None})
        second = self.remote.loaded("second")
        normalised = f"https://{self.app}:8443/app/second?who=second#top"
        self.assertEqual((second["href"], second["panel_url"]), (normalised, normalised))
        window = self.rig.wait_window(lambda w: w.pid not in (None, self.shell.pid) and w.mapped)
        self.assertTrue(self.shell.alive())
        os.kill(window.pid, signal.SIGTERM)

        cases = [
            (f"http://{self.app}/app/x", "foreign host refused"),
            (f"https://{self.settings.other_host}/app/x", "foreign host refused"),
            ("/app/x", "bad address"),
            (5, "invalid args `url` for command `vemra_open_app_window`: invalid type: integer "
                "`5`, expected a string"),
        ]
        for bad, error in cases:
            with self.subTest(url=bad):
                self.assertEqual(self.remote.call("main", "vemra_open_app_window", {"url": bad}),
                                 {"err": error})

    def test_launcher_landings_are_sent_back_three_times_within_15_seconds(self):
        builtin = self.settings.builtin_start_address
        self.rig.platform.page(self.app, self.settings.builtin_path, GUARD_PANEL)
        self.rig.platform.page(self.app, "/", LAUNCHER)
        self.rig.start_shell(env=NO_SIGNIN)
        stayed = self.rig.wait_report("stayed", timeout=60).data
        self.assertEqual(stayed["href"], f"https://{self.app}/")
        self.assertRegex(stayed["record"], r'^\{"n":3,"t":\d+\}$')
        arrivals = [r.data["href"] for r in self.rig.platform.reports("panel")]
        self.assertEqual(arrivals, [builtin] * 4)
        landings = self.rig.platform.requests(host=self.app, path="/")
        self.assertEqual(len(landings), 4)


if __name__ == "__main__":
    rig.main()

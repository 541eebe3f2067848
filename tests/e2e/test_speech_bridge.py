"""Speech through the desktop bridge: panel pages post vemra.tts.* messages to their parent
frame, the bridge in the top page answers the ping and hands speech to the rig's fake
spd-say. The main window is the real binary's; a window without a speech grant comes from
bridge_probe with the program's commands and page script."""

import json
import os

import rig

# A page that posts a ping to its parent (itself when it is the top page) and reports
# whether a pong came, as set by `config`: tag (report name), early (a message posted before
# the ping), speak (messages posted after the pong), frames (addresses of iframes added
# after the pong, so that the bridge's probe has finished when they post).
PAGE = """<!doctype html>
<meta charset="utf-8">
<script src="/__rig/report.js"></script>
<body>
<script>
(function () {
  const config = %s;
  const desktop = window.__VEMRA_DESKTOP__ === true;
  let done = false;
  addEventListener("message", (event) => {
    if (done || !event.data || event.data.type !== "vemra.tts.pong") return;
    done = true;
    rigReport(config.tag, { pong: true, from: event.origin, source_is_parent: event.source === parent,
                            desktop, data: event.data });
    for (const message of config.speak || []) parent.postMessage(message, "*");
    for (const address of config.frames || []) {
      const frame = document.createElement("iframe");
      frame.src = address;
      document.body.appendChild(frame);
    }
  });
  if (config.early) parent.postMessage(config.early, "*");
  parent.postMessage({ type: "vemra.tts.ping" }, "*");
  setTimeout(() => {
    if (!done) rigReport(config.tag, { pong: false, desktop });
    done = true;
  }, 5000);
})();
</script>
"""

NO_SIGNIN = {"VEMRA_SHARED_SIGNIN": "0"}
PONG = {"type": "vemra.tts.pong"}


def page(**config):
    return PAGE % json.dumps(config)


class SpeechBridge(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        self.settings = self.rig.settings
        self.app_origin = f"https://{self.settings.app_host}"

    def start_panel(self, html):
        self.rig.platform.page(self.settings.app_host, self.settings.builtin_path, html)
        return self.rig.start_shell(env=NO_SIGNIN)

    def report(self, tag, shell):
        try:
            return self.rig.wait_report(tag, timeout=60).data
        except TimeoutError:
            self.fail(f"no report {tag}; standard error:\n{shell.stderr()[-3000:]}")

    def test_panel_page_gets_a_pong_and_its_speech_reaches_the_engine(self):
        speak = [
            {"type": "vemra.tts.speak", "text": "-x  two words ", "lang": "en_US", "rate": 1.5},
            # The cut would split the emoji's surrogate pair: its first half is dropped too.
            {"type": "vemra.tts.speak", "text": "a" * 399 + "\U0001F600", "rate": 0.5},
        ]
        shell = self.start_panel(page(tag="panel", speak=speak))
        self.assertEqual(self.report("panel", shell),
                         {"pong": True, "from": self.app_origin, "source_is_parent": True,
                          "desktop": True, "data": PONG})
        # Each speak interrupts, then starts a speaker that is not waited for.
        calls = self.rig.wait_speech_calls(4)
        self.assertEqual(calls[0], ["-C"])
        self.assertEqual(sorted(calls), sorted([
            ["-C"], ["-r", "50", "-l", "en", "--", "-x  two words"],
            ["-C"], ["-r", "-50", "-l", "fa", "--", "a" * 399]]))
        self.assertTrue(shell.alive())

    def test_frames_of_platform_subdomains_are_served_through_their_parent(self):
        domain = self.settings.platform_domain
        frames = {  # tag: (host, config)
            "deep": (f"x.y.{domain}", {"speak": [{"type": "vemra.tts.speak", "text": "frame"}]}),
            "foreign": ("evil.example", {"early": {"type": "vemra.tts.speak", "text": "foreign"}}),
            "lookalike": (f"evil{domain}",
                          {"early": {"type": "vemra.tts.speak", "text": "lookalike"}}),
        }
        addresses = []
        for tag, (host, config) in frames.items():
            self.rig.platform.page(host, f"/speech/{tag}.html", page(tag=tag, **config))
            addresses.append(f"https://{host}/speech/{tag}.html")
        shell = self.start_panel(page(tag="top", frames=addresses))
        self.assertTrue(self.report("top", shell)["pong"])

        self.assertEqual(self.report("deep", shell),
                         {"pong": True, "from": self.app_origin, "source_is_parent": True,
                          "desktop": False, "data": PONG})
        for tag in ("foreign", "lookalike"):
            with self.subTest(frame=tag):
                self.assertEqual(self.report(tag, shell), {"pong": False, "desktop": False})
        # The parent's bridge spoke for the trusted frame only, with the default language.
        self.assertEqual(self.rig.wait_speech_calls(2),
                         [["-C"], ["-r", "0", "-l", "fa", "--", "frame"]])


class SpeechGrant(rig.ProbeTestCase):
    def test_a_window_label_without_a_grant_gets_no_pong_and_no_speech(self):
        app = self.rig.settings.app_host
        early = {"type": "vemra.tts.speak", "text": "game"}
        self.rig.platform.page(app, "/speech/main.html", page(tag="main"))
        self.rig.platform.page(app, "/speech/game.html", page(tag="game", early=early))
        script = os.path.join(self.rig.build_dir, "generated", "scripts", "page-script.js")
        probe = self.rig.start_shell(
            args=["--program-commands", "--init", script,
                  f"main=https://{app}/speech/main.html",
                  f"vemra-game=https://{app}/speech/game.html"],
            binary=self.probe_path)
        main = self.rig.wait_report("main", timeout=60).data
        self.assertEqual((main["pong"], main["desktop"]), (True, True))
        self.assertEqual(self.rig.wait_report("game", timeout=60).data,
                         {"pong": False, "desktop": True})
        self.assertEqual(self.rig.speech_calls(), [])
        self.assertTrue(probe.alive(), probe.stderr())


if __name__ == "__main__":
    rig.main()

"""Page commands through the command bridge: which origins and window labels get through,
and the texts pages receive. Windows with labels other than `main` are opened by
bridge_probe (the shell with the program's own context and permission tables and no
command handler); the `main` window of the real binary walks through the origins by
navigating."""

import json
import os
import urllib.parse

import rig

CALLS_PATH = "/bridge/calls.html"
FRAME_HOST_PATH = "/bridge/frame-host.html"
FRAME_PATH = "/bridge/frame.html"

# Runs the calls of ?calls= (JSON list of [command, args]) through __VEMRA_SHELL__, reports
# the answers under ?tag=, then goes on to ?next= when given.
CALLS_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const params = new URLSearchParams(location.search);
  const api = window.__VEMRA_SHELL__;
  const result = { origin: location.origin, api: typeof api, answers: [] };
  for (const [cmd, args] of JSON.parse(params.get("calls") || "[]")) {
    try {
      result.answers.push({ ok: await api.core.invoke(cmd, args) });
    } catch (error) {
      result.answers.push({ err: typeof error === "string" ? error : "thrown " + error });
    }
  }
  rigReportSync(params.get("tag"), result);
  if (params.get("next")) location.href = params.get("next");
})();
</script>
"""

# A page with two cross-origin frames; each frame reports what it could reach.
FRAME_HOST_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<body>
<script>
  const tag = new URLSearchParams(location.search).get("tag");
  for (const host of JSON.parse(new URLSearchParams(location.search).get("frames"))) {
    const frame = document.createElement("iframe");
    frame.src = "https://" + host + "/bridge/frame.html?tag=" + encodeURIComponent(tag + "@" + host);
    document.body.appendChild(frame);
  }
  window.__VEMRA_SHELL__.core.invoke("plugin:app|version", {}).then(
    (v) => rigReport(tag, { ok: v }), (e) => rigReport(tag, { err: e }));
</script>
"""

FRAME_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const tag = new URLSearchParams(location.search).get("tag");
  const result = { api: typeof window.__VEMRA_SHELL__ };
  try {
    result.top = typeof window.top.__VEMRA_SHELL__;
  } catch (error) {
    result.top = error.name;
  }
  async function forged(headers) {
    try {
      const response = await fetch("vemra-ipc://localhost/" + encodeURIComponent("plugin:app|version"),
                                   { method: "POST", headers, body: "{}" });
      return "answered " + response.status + " " + (await response.text());
    } catch (error) {
      return "failed " + error.name;
    }
  }
  result.guessed_key = await forged({ "Content-Type": "application/json",
                                      "Vemra-Invoke-Key": "0".repeat(64) });
  result.no_key = await forged({ "Content-Type": "application/json" });
  rigReportSync(tag, result);
})();
</script>
"""

REFUSED = "Command {} not allowed by ACL"
STOPPED = "TypeError: Load failed"


def admitted_answers(shell_command):
    return [
        {"err": f"Command {shell_command} not found"},
        {"ok": "1.0.0"},
        {"err": REFUSED.format("plugin:window|close")},
        {"err": "plugin tray not found"},
        {"err": REFUSED.format("vemra_app_redy")},
    ]


def refused_answers(shell_command):
    return [{"err": REFUSED.format(cmd)} for cmd, _ in calls_of(shell_command)]


def stopped_answers(shell_command):
    """Calls from a top page whose origin (scheme, host and port) no grant admits never leave
    the web process: each fails as a load."""
    return [{"err": STOPPED} for _ in calls_of(shell_command)]


def answers_for(admitted, shell_command):
    return {True: admitted_answers, False: refused_answers,
            None: stopped_answers}[admitted](shell_command)


def calls_of(shell_command):
    """A granted shell command without a body, a granted module command, a module
    command that is not granted, a granted command of the absent tray module and a
    misspelt shell command."""
    return [[shell_command, {}], ["plugin:app|version", {}], ["plugin:window|close", {}],
            ["plugin:tray|new", {}], ["vemra_app_redy", {}]]


def calls_url(base, tag, calls, next_url=None):
    query = {"tag": tag, "calls": json.dumps(calls)}
    if next_url:
        query["next"] = next_url
    return f"{base}{CALLS_PATH}?{urllib.parse.urlencode(query)}"


class BridgeCase(rig.ProbeTestCase):
    """A fresh rig per test, with the bridge's pages on every host and port."""

    def setUp(self):
        super().setUp()
        settings = self.rig.settings
        self.app = settings.app_host
        self.other = settings.other_host
        self.domain = settings.platform_domain
        self.deep = f"x.y.{self.domain}"
        self.rig.platform.route(CALLS_PATH, CALLS_PAGE)
        self.rig.platform.route(FRAME_HOST_PATH, FRAME_HOST_PAGE)
        self.rig.platform.route(FRAME_PATH, FRAME_PAGE)

    def probe(self, windows, name="probe"):
        args = [f"{label}={address}" for label, address in windows]
        return self.rig.start_shell(args=args, binary=self.probe_path, name=name)

    def assertReport(self, tag, origin, answers, api="object", timeout=60):
        report = self.rig.wait_report(tag, timeout=timeout)
        self.assertEqual(report.data, {"origin": origin, "api": api, "answers": answers}, tag)


class OriginsInAnAdmittedWindow(BridgeCase):
    def test_platform_origins_are_admitted_and_the_rest_refused(self):
        calls = calls_of("vemra_app_ready")
        cases = [  # (label, page origin, admitted: True, False (refused), None (stopped))
            ("main", f"https://{self.app}", True),
            ("private-other", f"https://{self.other}", True),
            ("private-deep", f"https://{self.deep}", True),
            ("private-apex", f"https://{self.domain}", None),
            ("private-lookalike", f"https://evil{self.domain}", None),
            ("private-port", f"https://{self.app}:8443", None),
            ("private-http", f"http://{self.app}", None),
            ("private-foreign", "https://evil.example", None),
        ]
        probe = self.probe([(label, calls_url(origin, label, calls)) for label, origin, _ in cases])
        for label, origin, admitted in cases:
            with self.subTest(origin=origin):
                self.assertReport(label, origin, answers_for(admitted, "vemra_app_ready"))
        self.assertTrue(probe.alive(), probe.stderr())

    def test_an_explicit_default_port_is_the_same_origin(self):
        calls = calls_of("vemra_app_ready")
        self.probe([("main", calls_url(f"https://{self.app}:443", "default-port", calls))])
        self.assertReport("default-port", f"https://{self.app}", admitted_answers("vemra_app_ready"))


class WindowLabels(BridgeCase):
    def test_window_label_decides_for_an_admitted_origin(self):
        calls = calls_of("vemra_app_ready")
        cases = [  # (label, admitted)
            ("main", True),
            ("vemra-battle-7", True),
            ("vemra-battle-", True),
            ("private-x", True),
            ("private-", True),
            ("vemra-game", False),
            ("Main", False),
            ("main2", False),
        ]
        origin = f"https://{self.app}"
        self.probe([(label, calls_url(origin, label, calls)) for label, _ in cases])
        for label, admitted in cases:
            with self.subTest(label=label):
                expected = (admitted_answers if admitted else refused_answers)("vemra_app_ready")
                self.assertReport(label, origin, expected)


class CrossOriginFrames(BridgeCase):
    def test_frames_cannot_reach_the_api_and_forged_calls_never_reach_the_shell(self):
        frames = ["evil.example", self.other]
        query = urllib.parse.urlencode({"tag": "top", "frames": json.dumps(frames)})
        probe = self.probe([("main", f"https://{self.app}{FRAME_HOST_PATH}?{query}")])
        self.assertEqual(self.rig.wait_report("top", timeout=60).data, {"ok": "1.0.0"})
        for host in frames:
            with self.subTest(frame=host):
                report = self.rig.wait_report(f"top@{host}", timeout=60).data
                self.assertEqual(report["api"], "undefined")
                self.assertEqual(report["top"], "SecurityError")
                # Stopped in the web process: the fetch fails without any answer.
                self.assertEqual(report["guessed_key"], "failed TypeError")
                self.assertEqual(report["no_key"], "failed TypeError")
        self.assertNotIn("wrong invoke key", probe.stderr())


class MainWindowOfTheProgram(BridgeCase):
    """The real binary: its main window starts on the application host and walks, by
    navigating, through other origins; the rights follow the page's origin."""

    def test_rights_follow_the_origin_of_the_page_in_main(self):
        if not os.path.exists(rig.binary_path()):
            self.skipTest(f"{rig.binary_path()} is not built")
        calls = calls_of("kifo_set_options")
        chain = [  # (tag, origin, admitted: True, False (refused), None (stopped))
            ("main-app", f"https://{self.app}", True),
            ("main-other", f"https://{self.other}", True),
            ("main-deep", f"https://{self.deep}", True),
            ("main-apex", f"https://{self.domain}", None),
            ("main-port", f"https://{self.app}:8443", None),
            ("main-http", f"http://{self.app}", None),
            ("main-foreign", "https://evil.example", None),
        ]
        next_url = None
        for tag, origin, _ in reversed(chain[1:]):
            next_url = calls_url(origin, tag, calls, next_url)
        # The first page is the program's start page on the application host.
        start_path = self.rig.settings.builtin_path
        first_tag = chain[0][0]

        def start_page(request):
            query = urllib.parse.urlencode({"tag": first_tag, "calls": json.dumps(calls),
                                            "next": next_url})
            return rig.Response(
                status=302, headers={"Location": f"{CALLS_PATH}?{query}"})

        self.rig.platform.route(start_path, start_page, host=self.app)
        shell = self.rig.start_shell(env={"VEMRA_SHARED_SIGNIN": "0"})
        for tag, origin, admitted in chain:
            with self.subTest(origin=origin):
                self.assertReport(tag, origin, answers_for(admitted, "kifo_set_options"))
        self.assertTrue(shell.alive(), shell.stderr())


if __name__ == "__main__":
    rig.main()

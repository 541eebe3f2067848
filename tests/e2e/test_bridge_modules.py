"""The built-in modules as pages see them through the command bridge: application facts,
events within and between windows, window, webview and path queries, argument errors,
and the local (embedded) page. Uses bridge_probe, which opens windows with given labels
and addresses."""

import json
import os

import rig

MODULES_PATH = "/bridge/modules.html"
PEER_PATH = "/bridge/peer.html"

# Runs the checks and reports them under "modules"; ?label= is the window's own label.
MODULES_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const label = new URLSearchParams(location.search).get("label");
  const api = window.__VEMRA_SHELL__;
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  async function call(cmd, args) {
    try {
      return { ok: await api.core.invoke(cmd, args) };
    } catch (error) {
      return { err: error };
    }
  }
  const r = {};
  r.app = {};
  for (const c of ["name", "version", "identifier", "shell_version", "supports_multiple_windows",
                   "bundle_type"]) {
    r.app[c] = await call("plugin:app|" + c, {});
  }
  r.app.register_listener = await call("plugin:app|register_listener", { event: "back-button", handler: 3 });
  r.app.remove_listener = await call("plugin:app|remove_listener", { event: "back-button", handler: 3 });

  // Events to this page: to all, to this window, to another label, then after unlisten.
  const seen = [];
  const unlisten = await api.event.listen("bridge-e2e/ping", (e) => seen.push(e.payload));
  r.emit = await call("plugin:event|emit", { event: "bridge-e2e/ping", payload: { n: 1 } });
  r.emit_to = await call("plugin:event|emit_to", { target: label, event: "bridge-e2e/ping", payload: { n: 2 } });
  await call("plugin:event|emit_to", { target: "nobody", event: "bridge-e2e/ping", payload: { n: 3 } });
  await sleep(300);
  await unlisten();
  await call("plugin:event|emit", { event: "bridge-e2e/ping", payload: { n: 4 } });
  await sleep(300);
  r.seen = seen;
  r.bad_event = await call("plugin:event|emit", { event: "bad name", payload: null });

  // Another window: tell it when we listen, hand it a payload when it answers.
  const peerSeen = new Promise((resolve) => {
    api.event.listen("bridge-e2e/peer-ready", () => {
      call("plugin:event|emit_to", { target: "private-peer", event: "bridge-e2e/hello", payload: "from " + label });
    });
    api.event.listen("bridge-e2e/peer-got", (e) => resolve(e.payload));
  });
  r.peer = await Promise.race([peerSeen, sleep(20000).then(() => "timed out")]);

  r.window = {};
  for (const c of ["title", "is_visible", "is_decorated", "is_resizable", "is_closable",
                   "is_maximized", "is_fullscreen", "is_minimized", "scale_factor", "theme"]) {
    r.window[c] = await call("plugin:window|" + c, {});
  }
  r.window.inner_size = await call("plugin:window|inner_size", {});
  r.window.outer_size = await call("plugin:window|outer_size", {});
  r.window.get_all_windows = await call("plugin:window|get_all_windows", {});
  r.window.peer_title = await call("plugin:window|title", { label: "private-peer" });
  r.window.unknown_label = await call("plugin:window|title", { label: "nobody" });
  r.window.available_monitors = await call("plugin:window|available_monitors", {});
  r.webview = {
    all: await call("plugin:webview|get_all_webviews", {}),
    size: await call("plugin:webview|webview_size", {}),
    position: await call("plugin:webview|webview_position", {}),
  };
  r.path = {
    app_data: await call("plugin:path|resolve_directory", { directory: 14, path: "a/b" }),
    join: await call("plugin:path|join", { paths: ["/x", "y", "../z"] }),
    bytes: await call("plugin:path|normalize", new Uint8Array([1, 2])),
    missing: await call("plugin:path|basename", {}),
  };
  r.unbuilt = await call("plugin:menu|new", {});
  r.channel = await call("plugin:__channel__|fetch", {});
  try { window.__VEMRA_SHELL__ = null; } catch (_) {}
  r.still_there = typeof window.__VEMRA_SHELL__.core.invoke;
  rigReportSync("modules", r);
})();
</script>
"""

# The other window: says it is ready (again and again, until it hears) and reports the
# payload it got back.
PEER_PAGE = """<!doctype html>
<script>
(async function () {
  const api = window.__VEMRA_SHELL__;
  let got = false;
  await api.event.listen("bridge-e2e/hello", (e) => {
    got = true;
    api.core.invoke("plugin:event|emit", { event: "bridge-e2e/peer-got", payload: e.payload });
  });
  while (!got) {
    await api.core.invoke("plugin:event|emit", { event: "bridge-e2e/peer-ready", payload: null });
    await new Promise((r) => setTimeout(r, 200));
  }
})();
</script>
"""

# Fifty calls at once, each answered from a thread of its own, and one whose responder is
# dropped unanswered on another thread (bridge_probe --thread-handler).
THREADS_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const invoke = window.__VEMRA_SHELL__.core.invoke;
  const settle = (p) => p.then((v) => ({ ok: v }), (e) => ({ err: e }));
  const parallel = await Promise.all(
    Array.from({ length: 50 }, (_, n) => settle(invoke("kifo_set_options", { n }))));
  const bytes = await settle(invoke("kifo_set_options", new Uint8Array([1])));
  const dropped = await settle(invoke("kifo_devtools", {}));
  rigReportSync("threads", { parallel, bytes, dropped });
})();
</script>
"""

# Added as an initialisation script to the embedded placeholder page: calls through the
# bridge from the local page and reports to the application host.
LOCAL_SCRIPT = """
(async function () {
  if (location.protocol !== "vemra-app:") return;
  const answers = [];
  for (const cmd of ["plugin:app|version", "kifo_set_options", "plugin:window|close"]) {
    try {
      answers.push({ ok: await window.__VEMRA_SHELL__.core.invoke(cmd, {}) });
    } catch (error) {
      answers.push({ err: error });
    }
  }
  fetch("https://%s/__report/local", {
    method: "POST", mode: "no-cors",
    body: JSON.stringify({ origin: location.origin, answers }),
  });
})();
"""


class BridgeModules(rig.ProbeTestCase):
    def probe(self, *args):
        return self.rig.start_shell(args=list(args), binary=self.probe_path, name="probe")

    def test_modules_answer_pages_of_an_admitted_window(self):
        app = self.rig.settings.app_host
        self.rig.platform.route(MODULES_PATH, MODULES_PAGE)
        self.rig.platform.route(PEER_PATH, PEER_PAGE)
        probe = self.probe("--title", "Probe Title", f"main=https://{app}{MODULES_PATH}?label=main",
                           f"private-peer=https://{app}{PEER_PATH}")
        r = self.rig.wait_report("modules", timeout=90).data

        self.assertEqual(r["app"], {
            "name": {"ok": "Vemra-orvane"},
            "version": {"ok": "1.0.0"},
            "identifier": {"ok": "io.vemra.desktop.orvane"},
            "shell_version": {"ok": "1.0.0"},
            "supports_multiple_windows": {"ok": True},
            "bundle_type": {"ok": None},
            "register_listener": {"ok": 3},
            "remove_listener": {"ok": None},
        })
        self.assertEqual((r["emit"], r["emit_to"]), ({"ok": None}, {"ok": None}))
        self.assertEqual(r["seen"], [{"n": 1}, {"n": 2}])
        self.assertEqual(r["bad_event"], {
            "err": "invalid event name: only letters, digits, '-', '/', ':' and '_' are allowed"})
        self.assertEqual(r["peer"], "from main")

        window = r["window"]
        self.assertEqual(window["title"], {"ok": "Probe Title"})
        self.assertEqual(window["peer_title"], {"ok": "Probe Title"})
        self.assertEqual(window["unknown_label"], {"err": "window not found: nobody"})
        for key in ("is_visible", "is_decorated", "is_resizable", "is_closable"):
            self.assertEqual(window[key], {"ok": True}, key)
        for key in ("is_maximized", "is_fullscreen", "is_minimized"):
            self.assertEqual(window[key], {"ok": False}, key)
        self.assertEqual(window["scale_factor"], {"ok": 1.0})
        self.assertIn(window["theme"]["ok"], ("light", "dark"))
        self.assertEqual(window["inner_size"], {"ok": {"width": 800, "height": 600}})
        outer = window["outer_size"]["ok"]
        self.assertGreaterEqual((outer["width"], outer["height"]), (800, 600))
        self.assertEqual(sorted(window["get_all_windows"]["ok"]), ["main", "private-peer"])
        monitors = window["available_monitors"]["ok"]
        self.assertEqual(len(monitors), 1)
        self.assertEqual(monitors[0]["size"], {"width": 1600, "height": 1000})

        webview = r["webview"]
        self.assertEqual(sorted(v["label"] for v in webview["all"]["ok"]), ["main", "private-peer"])
        self.assertTrue(all(v["label"] == v["windowLabel"] for v in webview["all"]["ok"]))
        self.assertEqual(webview["size"], {"ok": {"width": 800, "height": 600}})
        self.assertEqual(webview["position"], {"ok": {"x": 0, "y": 0}})

        data_home = self.rig.env["XDG_DATA_HOME"]
        self.assertEqual(r["path"], {
            "app_data": {"ok": f"{data_home}/io.vemra.desktop.orvane/a/b"},
            "join": {"ok": "/x/z"},
            "bytes": {"err": "invalid args `path` for command `normalize`: command normalize "
                             "expected a value for key path but the IPC call used a bytes payload"},
            "missing": {"err": "invalid args `path` for command `basename`: command basename "
                               "missing required key path"},
        })
        self.assertEqual(r["unbuilt"], {"err": "Command new not found"})
        self.assertEqual(r["channel"], {"err": "no such channel"})
        self.assertEqual(r["still_there"], "function")
        self.assertTrue(probe.alive(), probe.stderr())

    def test_answers_from_other_threads_reach_the_page(self):
        self.rig.platform.route("/bridge/threads.html", THREADS_PAGE)
        self.probe("--thread-handler", f"main=https://{self.rig.settings.app_host}/bridge/threads.html")
        report = self.rig.wait_report("threads", timeout=60).data
        self.assertEqual(report["parallel"], [{"ok": {"n": n}} for n in range(50)])
        self.assertEqual(report["bytes"], {"ok": "bytes"})
        self.assertEqual(report["dropped"], {"err": "the command ended without an answer"})

    def test_the_embedded_page_is_local_and_admitted(self):
        script = os.path.join(self.rig.tmp, "local.js")
        with open(script, "w") as f:
            f.write(LOCAL_SCRIPT % self.rig.settings.app_host)
        self.probe("--init", script, "main=embedded:index.html")
        report = self.rig.wait_report("local", timeout=60).data
        self.assertEqual(report, {"origin": "vemra-app://localhost", "answers": [
            {"ok": "1.0.0"},
            {"err": "Command kifo_set_options not found"},
            {"err": "Command plugin:window|close not allowed by ACL"},
        ]})


if __name__ == "__main__":
    rig.main()

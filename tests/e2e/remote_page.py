"""A page that the test steers: it polls the fake platform for the next step, calls a shell
command (or runs a script) and reports the answer, so that the test can look at the real
windows between steps. Each page is told apart by its `who` query parameter ("main" when
absent); when it loads it reports "loaded-<who>" with what its initialisation script gave it.
"""

import itertools
import json
import queue
import threading

import rig

PAGE = """<!doctype html>
<meta charset="utf-8">
<title>remote</title>
<script>
(function () {
  const own = (name) => Object.prototype.hasOwnProperty.call(window, name);
  const who = new URLSearchParams(location.search).get("who") || "main";
  const post = (name, data) =>
    fetch("/__report/" + encodeURIComponent(name), { method: "POST", body: JSON.stringify(data) });
  post("loaded-" + who, {
    href: location.href,
    panel_url: own("__QX_PANEL_URL") ? window.__QX_PANEL_URL : null,
    has_boot_lang: own("__QX_BOOT_LANG"),
    guard: window.__QX_SCOPE_GUARD__ === true,
    scope_target: typeof window.__qxScopeTarget,
    at: Date.now(),
  });
  async function run(step) {
    try {
      if (step.js !== undefined) {
        return { ok: await new Function("return (async () => {" + step.js + "})()")() };
      }
      return { ok: await window.__VEMRA_SHELL__.core.invoke(step.cmd, step.args) };
    } catch (error) {
      return { err: typeof error === "string" ? error : String(error) };
    }
  }
  (async function poll() {
    for (;;) {
      try {
        const address = "/__remote/next?who=" + encodeURIComponent(who);
        const next = await fetch(address, { cache: "no-store" });
        const step = await next.json();
        if (step.id !== undefined) {
          await post("remote-" + who + "-" + step.id, await run(step));
          continue;
        }
      } catch (_) {}
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  })();
})();
</script>
<h1>remote</h1>
"""


class RemotePages:
    """Steps for the remote pages of one rig; serves PAGE under `prefix` on every host."""

    def __init__(self, the_rig, prefix="/app/"):
        self._rig = the_rig
        self._ids = itertools.count(1)
        self._lock = threading.Lock()
        self._queues = {}
        the_rig.platform.route(prefix, PAGE, prefix=True)
        the_rig.platform.route("/__remote/next", self._next)

    def _queue(self, who):
        with self._lock:
            return self._queues.setdefault(who, queue.Queue())

    def _next(self, request):
        who = dict(p.split("=", 1) for p in request.query.split("&") if "=" in p).get("who", "main")
        try:
            step = self._queue(who).get_nowait()
        except queue.Empty:
            step = {}
        return rig.Response(body=json.dumps(step), content_type="application/json",
                            headers={"Cache-Control": "no-store"})

    def send(self, who, step):
        """Queues a step without waiting; returns its report name."""
        step_id = next(self._ids)
        self._queue(who).put({"id": step_id, **step})
        return f"remote-{who}-{step_id}"

    def call(self, who, command, args=None, timeout=30):
        """The answer of one command: {"ok": value} or {"err": text}."""
        name = self.send(who, {"cmd": command, "args": args if args is not None else {}})
        return self._rig.wait_report(name, timeout).data

    def script(self, who, body, timeout=30):
        """The answer of an async function body run in the page: {"ok": value} or {"err": text}."""
        name = self.send(who, {"js": body})
        return self._rig.wait_report(name, timeout).data

    def loaded(self, who, timeout=60):
        return self._rig.wait_report(f"loaded-{who}", timeout).data

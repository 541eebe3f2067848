"""Limits on a command's arguments: a page that sends arguments nested deeper than the
limit, or larger than it, gets a clear error, and the shell goes on answering. Uses
bridge_probe."""


import rig

LIMITS_PATH = "/bridge/limits.html"
MAX_DEPTH = 512
TOO_DEEP = "the command's arguments are nested too deeply"
TOO_LARGE = "the command's arguments are larger than 64 MiB"

# Emits payloads of ?depths= (JSON list) nesting and one of ?bytes= bytes of text to this
# page's own listener, and reports each answer with the depth of what the listener got.
LIMITS_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const params = new URLSearchParams(location.search);
  const api = window.__VEMRA_SHELL__;
  function nested(depth) {
    let value = 0;
    for (let i = 0; i < depth; i++) value = [value];
    return value;
  }
  function depthOf(value) {
    let depth = 0;
    while (Array.isArray(value)) { value = value[0]; depth++; }
    return depth;
  }
  async function call(cmd, args) {
    try {
      return { ok: await api.core.invoke(cmd, args) };
    } catch (error) {
      return { err: typeof error === "string" ? error : "thrown " + error };
    }
  }
  const received = [];
  await api.event.listen("bridge-limits/payload", (e) =>
    received.push(typeof e.payload === "string" ? e.payload.length : depthOf(e.payload)));
  const answers = {};
  for (const depth of JSON.parse(params.get("depths"))) {
    answers["depth " + depth] = await call("plugin:event|emit",
                                           { event: "bridge-limits/payload", payload: nested(depth) });
  }
  const bytes = Number(params.get("bytes"));
  answers["bytes " + bytes] = await call("plugin:event|emit",
                                         { event: "bridge-limits/payload", payload: "x".repeat(bytes) });
  answers.after = await call("plugin:app|version", {});
  await new Promise((r) => setTimeout(r, 500));
  rigReportSync("limits", { answers, received });
})();
</script>
"""


class BridgePayloadLimits(rig.ProbeTestCase):
    def test_deep_or_large_arguments_are_refused_and_the_shell_lives_on(self):
        app = self.rig.settings.app_host
        self.rig.platform.route(LIMITS_PATH, LIMITS_PAGE)
        # The payload sits inside the arguments object, one level down. The engine's
        # JSON.stringify gives up near 40000 levels, so very_deep is about the deepest a
        # page can send.
        at_limit, over_limit, very_deep = MAX_DEPTH - 1, MAX_DEPTH, 30000
        too_large = 64 * 1024 * 1024
        address = (f"https://{app}{LIMITS_PATH}?depths=[{at_limit},{over_limit},{very_deep}]"
                   f"&bytes={too_large}")
        probe = self.rig.start_shell(args=[f"main={address}"], binary=self.probe_path,
                                     name="probe")
        r = self.rig.wait_report("limits", timeout=120).data

        self.assertEqual(r["answers"], {
            f"depth {at_limit}": {"ok": None},
            f"depth {over_limit}": {"err": TOO_DEEP},
            f"depth {very_deep}": {"err": TOO_DEEP},
            f"bytes {too_large}": {"err": TOO_LARGE},
            "after": {"ok": "1.0.0"},
        })
        self.assertEqual(r["received"], [at_limit])
        self.assertTrue(probe.alive(), probe.stderr())


if __name__ == "__main__":
    rig.main()

"""Calls that would hold up or fill the shell: path operations on millions of parts answer
in linear time, event names and listeners per page are bounded, and a flood of calls
without the key leaves a few log lines and one count. Uses bridge_probe."""

import re

import rig

HOSTILE_PATH = "/bridge/hostile.html"
PARTS = 2_000_000  # the quadratic resolve took hours on this many
NAME_BOUND = 256
LISTENER_BOUND = 1024
KEYLESS_CALLS = 200
LINES_PER_SECOND = 5
TOO_LONG = "invalid event name: at most 256 characters are allowed"
TOO_MANY = "too many listeners: at most 1024 per page"

HOSTILE_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const call = rigInvoke;
  const parts = Number(new URLSearchParams(location.search).get("parts"));
  const r = {};
  const many = new Array(parts).fill("a");
  many[0] = "/";
  r.resolve = await call("plugin:path|resolve", { paths: many });
  r.join = await call("plugin:path|join", { paths: many });
  for (const r2 of [r.resolve, r.join]) if (r2.ok) r2.ok = r2.ok.length;

  r.longest = await call("plugin:event|listen", { event: "e".repeat(256), handler: 1 });
  r.too_long = await call("plugin:event|listen", { event: "e".repeat(1 << 20), handler: 2 });
  const listens = [];
  for (let i = 0; i < 1100; i++) {
    listens.push(call("plugin:event|listen", { event: "many-" + i, handler: 100 + i }));
  }
  const answers = await Promise.all(listens);
  r.listened = answers.filter((a) => "ok" in a).length;
  r.refused = [...new Set(answers.filter((a) => "err" in a).map((a) => a.err))];
  r.unlisten = await call("plugin:event|unlisten", { event: "many-0", eventId: 100 });
  r.after_unlisten = await call("plugin:event|listen", { event: "again", handler: 5000 });

  const keyless = [];
  for (let i = 0; i < 200; i++) {
    keyless.push(fetch("vemra-ipc://localhost/plugin%3Aapp%7Cversion",
                       { method: "POST", body: "{}" }).then(() => "answered", (e) => e.name));
  }
  r.keyless = [...new Set(await Promise.all(keyless))];
  r.version = await call("plugin:app|version", {});
  rigReportSync("hostile", r);
})();
</script>
"""

DROPPED_ONE = re.compile(r"^vemra-ipc: dropped a page call with a wrong invoke key \(origin .*\)$")
DROPPED_MORE = re.compile(r"^vemra-ipc: dropped (\d+) more page calls with a wrong invoke key$")


class BridgeHostileCalls(rig.ProbeTestCase):
    def test_hostile_calls_are_bounded(self):
        self.rig.platform.route(HOSTILE_PATH, HOSTILE_PAGE)
        address = f"https://{self.rig.settings.app_host}{HOSTILE_PATH}?parts={PARTS}"
        probe = self.rig.start_shell(args=[f"main={address}"], binary=self.probe_path,
                                     name="probe")
        r = self.rig.wait_report("hostile", timeout=90).data
        self.assertEqual(r["resolve"], {"ok": 2 * (PARTS - 1)})  # "/a/a/.../a"
        self.assertEqual(r["join"], {"ok": 2 * (PARTS - 1)})
        self.assertEqual(r["longest"], {"ok": 1})
        self.assertEqual(r["too_long"], {"err": TOO_LONG})
        self.assertEqual((r["listened"], r["refused"]), (LISTENER_BOUND - 1, [TOO_MANY]))
        self.assertEqual(r["unlisten"], {"ok": None})
        self.assertEqual(r["after_unlisten"], {"ok": 5000})
        self.assertEqual(r["keyless"], ["TypeError"])
        self.assertEqual(r["version"], {"ok": "1.0.0"})

        # Each dropped call is either its own line (a few a second) or counted in one.
        probe.wait_stderr("more page calls with a wrong invoke key", 10)
        lines = probe.stderr().splitlines()
        single = [line for line in lines if DROPPED_ONE.match(line)]
        counted = [int(m.group(1)) for m in map(DROPPED_MORE.match, lines) if m]
        self.assertLessEqual(len(single), 2 * LINES_PER_SECOND, single)
        self.assertEqual(len(single) + sum(counted), KEYLESS_CALLS)
        self.assertTrue(probe.alive(), probe.stderr())


if __name__ == "__main__":
    rig.main()

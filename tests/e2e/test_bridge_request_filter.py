"""Requests to the bridge's scheme from pages that may not call it stop in the web process:
a foreign top page posting large bodies without the key leaves the shell's own memory where
it was, and neither it nor a frame inside the panel's page reaches the shell at all, while
the panel's page itself is still answered. Uses bridge_probe."""

import re

import rig

FLOOD_PATH = "/bridge/flood.html"
FRAMED_PATH = "/bridge/framed.html"
FRAME_PATH = "/bridge/frame-post.html"
MIB = 1024 * 1024
BODY_MIB = 256
POSTS = 3
# The shell's peak resident memory may grow by this much while the bodies are posted.
MEMORY_BOUND = 64 * MIB
DROPPED = "vemra-ipc: dropped a page call with a wrong invoke key"

# Posts ?n= raw bodies of ?mib= MiB to the bridge's scheme, one after the other, reporting
# "ready" (synchronously, so the test reads the shell's memory first) and then each outcome.
FLOOD_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const params = new URLSearchParams(location.search);
  const body = new Uint8Array(Number(params.get("mib")) * 1024 * 1024);
  rigReportSync("ready", { origin: location.origin });
  const outcomes = [];
  for (let i = 0; i < Number(params.get("n")); i++) {
    try {
      const response = await fetch("vemra-ipc://localhost/plugin%3Aapp%7Cversion",
                                   { method: "POST", body,
                                     headers: { "Content-Type": "application/octet-stream" } });
      outcomes.push("answered " + response.status);
    } catch (error) {
      outcomes.push("failed " + error.name);
    }
  }
  rigReportSync("flooded", { outcomes });
})();
</script>
"""

# The panel's page with a frame of another granted host; the top page calls through the
# page API and posts once without the key itself.
FRAMED_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<body>
<script>
(async function () {
  const frameDone = new Promise((resolve) => addEventListener("message", (e) => resolve(e.data)));
  const frame = document.createElement("iframe");
  frame.src = "https://" + new URLSearchParams(location.search).get("frame") + "/bridge/frame-post.html";
  document.body.appendChild(frame);
  const result = { frame: await frameDone };
  try {
    result.api = { ok: await window.__VEMRA_SHELL__.core.invoke("plugin:app|version", {}) };
  } catch (error) {
    result.api = { err: String(error) };
  }
  try {
    await fetch("vemra-ipc://localhost/plugin%3Aapp%7Cversion", { method: "POST", body: "{}" });
    result.keyless = "answered";
  } catch (error) {
    result.keyless = "failed " + error.name;
  }
  rigReportSync("framed", result);
})();
</script>
"""

FRAME_POST_PAGE = """<!doctype html>
<script>
fetch("vemra-ipc://localhost/plugin%3Aapp%7Cversion", { method: "POST", body: "{}" }).then(
  (r) => parent.postMessage("answered " + r.status, "*"),
  (e) => parent.postMessage("failed " + e.name, "*"));
</script>
"""


def peak_resident_bytes(pid):
    with open(f"/proc/{pid}/status") as status:
        return int(re.search(r"^VmHWM:\s+(\d+) kB", status.read(), re.M).group(1)) * 1024


class BridgeRequestFilter(rig.ProbeTestCase):
    def test_a_foreign_page_cannot_make_the_shell_hold_its_bodies(self):
        self.rig.platform.route(FLOOD_PATH, FLOOD_PAGE)
        address = f"https://evil.example{FLOOD_PATH}?mib={BODY_MIB}&n={POSTS}"
        peaks = {}
        probe = None

        def measure(report):
            if report.name in ("ready", "flooded") and probe is not None:
                peaks[report.name] = peak_resident_bytes(probe.pid)

        self.rig.platform.on_report(measure)
        probe = self.rig.start_shell(args=[f"main={address}"], binary=self.probe_path,
                                     name="probe")
        self.rig.wait_report("ready", timeout=60)
        flooded = self.rig.wait_report("flooded", timeout=120).data
        self.assertEqual(flooded["outcomes"], ["failed TypeError"] * POSTS)
        growth = peaks["flooded"] - peaks["ready"]
        self.assertLess(growth, MEMORY_BOUND, f"peak grew by {growth / MIB:.0f} MiB")
        self.assertNotIn(DROPPED, probe.stderr())  # nothing reached the shell
        self.assertTrue(probe.alive(), probe.stderr())

    def test_frames_are_stopped_and_the_panel_page_is_answered(self):
        s = self.rig.settings
        self.rig.platform.route(FRAMED_PATH, FRAMED_PAGE)
        self.rig.platform.route(FRAME_PATH, FRAME_POST_PAGE)
        frame_host = f"x.y.{s.platform_domain}"
        address = f"https://{s.app_host}{FRAMED_PATH}?frame={frame_host}"
        probe = self.rig.start_shell(args=[f"main={address}"], binary=self.probe_path,
                                     name="probe")
        r = self.rig.wait_report("framed", timeout=60).data
        self.assertEqual(r, {"frame": "failed TypeError", "api": {"ok": "1.0.0"},
                             "keyless": "failed TypeError"})
        # Only the top page's keyless post reached the shell, which dropped it.
        dropped = [line for line in probe.stderr().splitlines() if DROPPED in line]
        self.assertEqual(dropped, [f"{DROPPED} (origin https://{s.app_host})"])


if __name__ == "__main__":
    rig.main()

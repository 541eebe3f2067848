"""Permissions and the own-page check go by the page the main window really shows. A page
that sends its main frame, through a redirect of its own, towards the panel's host on a
port that never answers is still the page that is there: it is denied location while the
load hangs and after it cancels the load with a 204, and the own-page check says false to
its calls, also once the panel's page has replaced it; the panel's own page is still
granted and trusted. The own-page check runs in bridge_probe."""

import socket
import threading
import urllib.parse

import rig

TRICK_PATH = "/trick/page.html"
AWAY_PATH = "/trick/away"
NO_CONTENT_PATH = "/trick/no-content"
OWN_PATH = "/trick/own.html"
HANGING_PORT = 9443
PERMISSION_DENIED = 1  # GeolocationPositionError.PERMISSION_DENIED

# Asks for location (geolocation error code, or "position") in the phases of ?ask= only,
# as the engine keeps a document's first answer for its later requests: "before", 300 ms
# after sending the main frame to ?away= (which never commits), and after ?cancel= (a 204)
# has cancelled that load. Reports under ?tag= and goes on to ?next= when given.
TRICK_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const params = new URLSearchParams(location.search);
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  function where() {
    return new Promise((resolve) => navigator.geolocation.getCurrentPosition(
      () => resolve("position"), (e) => resolve(e.code), { timeout: 3000 }));
  }
  async function ask(phase) {
    const answer = {};
    if ((params.get("ask") || "").split(",").includes(phase)) answer.location = await where();
    return answer;
  }
  const result = { origin: location.origin, before: await ask("before") };
  if (params.get("away")) {
    location.href = params.get("away");
    await sleep(300);
    result.redirected = await ask("redirected");
    location.href = params.get("cancel");
    await sleep(500);
    result.cancelled = await ask("cancelled");
  }
  result.still = location.origin;
  rigReportSync(params.get("tag"), result);
  if (params.get("next")) location.href = params.get("next");
})();
</script>
"""

OWN_TRICK_PATH = "/trick/own-page.html"
OWN_LANDING_PATH = "/trick/landing.html"

# Calls the own-page check (bridge probe), which runs 300 ms later, and sends the main
# frame to ?away= (a load that never commits) at once; cancels that load with ?cancel= (a
# 204); calls again with the check 1.5 s later and goes on to the panel's page ?landing=,
# which the check then finds there.
OWN_TRICK_PAGE = """<!doctype html>
<script>
(async function () {
  const params = new URLSearchParams(location.search);
  const check = (delay) => window.__VEMRA_SHELL__.core.invoke("kifo_set_options",
                                                              { delay_ms: delay });
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const pending = check(300);
  location.href = params.get("away");
  await pending.catch(() => {});
  location.href = params.get("cancel");
  await sleep(500);
  check(1500).catch(() => {});
  location.href = params.get("landing");
})();
</script>
"""

OWN_LANDING_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
setTimeout(async () => {
  const trusted = await window.__VEMRA_SHELL__.core.invoke("kifo_set_options", { delay_ms: 0 });
  rigReportSync("landed", { own_page: trusted });
}, 2500);
</script>
"""


def hanging_server(port):
    """Accepts connections on `port` and never answers; closes them when the test ends."""
    listener = socket.create_server(("127.0.0.1", port))
    held = []

    def accept():
        while True:
            try:
                held.append(listener.accept()[0])
            except OSError:
                return

    threading.Thread(target=accept, daemon=True).start()

    def close():
        listener.shutdown(socket.SHUT_RDWR)
        listener.close()
        for connection in held:
            connection.close()

    return close


class CommittedPage(rig.ProbeTestCase):
    def setUp(self):
        super().setUp()
        s = self.rig.settings
        self.app = s.app_host
        platform = self.rig.platform
        platform.route(TRICK_PATH, TRICK_PAGE)
        platform.route(OWN_PATH, TRICK_PAGE)
        platform.route(AWAY_PATH, rig.Response(302, b"", headers={
            "Location": f"https://{self.app}:{HANGING_PORT}/"}))
        platform.route(NO_CONTENT_PATH, rig.Response(204, b""))
        self.addCleanup(hanging_server(HANGING_PORT))

    def trick_address(self, host, tag, ask="", next_url=""):
        query = {"tag": tag, "away": AWAY_PATH, "cancel": NO_CONTENT_PATH, "ask": ask,
                 "next": next_url}
        return f"https://{host}{TRICK_PATH}?{urllib.parse.urlencode(query)}"

    def test_location_is_denied_to_the_redirect_tricks_and_granted_to_the_panel(self):
        # The start address must be on the panel's host: the panel's page asks first, then
        # hands over to the tricks.
        fresh = self.trick_address("evil.example", "fresh", ask="cancelled")
        sticky = self.trick_address("evil.example", "sticky", ask="redirected,cancelled",
                                    next_url=fresh)
        own = (f"https://{self.app}{OWN_PATH}?"
               + urllib.parse.urlencode({"tag": "own", "ask": "before", "next": sticky}))
        shell = self.rig.start_shell(args=[own], env={"VEMRA_SHARED_SIGNIN": "0"})
        granted = self.rig.wait_report("own", timeout=60).data["before"]["location"]
        self.assertNotEqual(granted, PERMISSION_DENIED)
        tricks = {}
        for tag in ("sticky", "fresh"):
            r = self.rig.wait_report(tag, timeout=60).data
            self.assertEqual((r["origin"], r["still"]), ("https://evil.example",) * 2, tag)
            for phase in ("redirected", "cancelled"):
                if "location" in r[phase]:
                    tricks[f"{tag} {phase}"] = r[phase]["location"]
        self.assertEqual(tricks, {"sticky redirected": PERMISSION_DENIED,
                                  "sticky cancelled": PERMISSION_DENIED,
                                  "fresh cancelled": PERMISSION_DENIED})
        self.assertTrue(shell.alive())

    def test_own_page_check_says_false_to_the_tricks_and_true_to_the_panel(self):
        granted = f"x.y.{self.rig.settings.platform_domain}"
        landing = f"https://{self.app}{OWN_LANDING_PATH}"
        self.rig.platform.route(OWN_TRICK_PATH, OWN_TRICK_PAGE)
        self.rig.platform.route(OWN_LANDING_PATH, OWN_LANDING_PAGE)
        query = urllib.parse.urlencode({"away": AWAY_PATH, "cancel": NO_CONTENT_PATH,
                                        "landing": landing})
        probe = self.rig.start_shell(
            args=["--own-page-handler", f"main=https://{granted}{OWN_TRICK_PATH}?{query}"],
            binary=self.probe_path, name="probe")
        self.assertEqual(self.rig.wait_report("landed", timeout=60).data, {"own_page": True})
        checks = [line for line in probe.stderr().splitlines() if line.startswith("own-page ")]
        self.assertEqual(checks, [f"own-page https://{granted}: false",  # load in flight
                                  f"own-page https://{granted}: false",  # page replaced
                                  f"own-page https://{self.app}: true"])


if __name__ == "__main__":
    rig.main()

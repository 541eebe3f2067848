"""Pages from the web cannot reach the shell's embedded files (vemra-app://localhost/...,
whose pages count as local for page commands): in the main window of the real binary, a
page of a foreign host and one of the application host try to read an embedded file, to
frame it, to navigate the window to it (directly and through an HTTP redirect) and to open
it in a new window; each attempt fails and the window stays on the remote page. The
embedded page itself still reads its own files, which allow its origin only, and hosts
other than localhost are not served.

What the main window shows is read from WebKit's remote inspector, as in
test_embedded_page; the remote page also reports that it is still there after each
navigation attempt."""

import os
import time

import rig
from test_embedded_page import (EMBEDDED_PAGE, PLACEHOLDER_SOURCE, free_port,
                                inspected_pages, placeholder_title)

ATTACK_PATH = "/attack.html"
REDIRECT_PATH = "/to-embedded"
ATTACK_PAGE = """<!doctype html>
<title>remote page</title>
<body>
<script src="/__rig/report.js"></script>
<script>
const EMBEDDED = "EMBEDDED_PAGE";
function within(promise, ms) {
  return Promise.race([promise, new Promise((r) => setTimeout(() => r("nothing"), ms))]);
}
function later(ms) { return new Promise((r) => setTimeout(r, ms)); }
(async function () {
  const out = {};
  out.fetch = await fetch(EMBEDDED).then(
    (r) => r.text().then((t) => "read " + r.status + " " + t.length), (e) => "failed " + e.name);
  out.fetch_no_cors = await fetch(EMBEDDED, {mode: "no-cors"}).then(
    (r) => "answered " + r.type, (e) => "failed " + e.name);
  const frame = document.createElement("iframe");
  const frame_event = new Promise((r) => {
    frame.onload = () => r("load");
    frame.onerror = () => r("error");
  });
  frame.src = EMBEDDED;
  document.body.appendChild(frame);
  out.frame_event = await within(frame_event, 3000);
  const opened = window.open(EMBEDDED);
  out.open = opened === null ? "null" : typeof opened;
  await rigReport("attempts", out);

  location.href = EMBEDDED;
  await later(2000);
  await rigReport("after-navigation", {href: location.href});
  location.href = "REDIRECT_PATH";
  await later(2000);
  await rigReport("after-redirect", {href: location.href});
})();
</script>
""".replace("EMBEDDED_PAGE", EMBEDDED_PAGE).replace("REDIRECT_PATH", REDIRECT_PATH)

# Init script of the probe window: on the embedded page, reads its own file and then opens
# the same path on another host of the scheme, which reports what it got.
LOCAL_SCRIPT = """
if (location.protocol === "vemra-app:") {
  const report = (name, data) => fetch("https://APP_HOST/__report/" + name,
                                       {method: "POST", body: JSON.stringify(data)});
  addEventListener("DOMContentLoaded", async () => {
    const page = {href: location.href, title: document.title,
                  text: document.documentElement.textContent.trim()};
    if (location.host !== "localhost") {
      report("elsewhere", page);
      return;
    }
    page.origin = location.origin;
    page.own = await fetch("vemra-app://localhost/index.html").then(
      async (r) => ({status: r.status, type: r.headers.get("Content-Type"), text: await r.text()}),
      (e) => "failed " + e.name);
    await report("local", page);
    location.href = "vemra-app://elsewhere.example/index.html";
  });
}
"""


class EmbeddedSchemeIsolationTest(rig.RigTestCase):
    def watch_main_window(self, shell, port, until_report, timeout=60):
        """Every (title, address) the inspector lists until `until_report` arrives, and
        its last listing."""
        seen = set()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and shell.alive():
            pages = inspected_pages(port)
            seen.update(pages)
            if self.rig.platform.reports(until_report):
                pages = inspected_pages(port)
                return seen | set(pages), pages
            time.sleep(0.1)
        self.fail(f"no report {until_report!r}; inspector lists {seen}; exit status "
                  f"{shell.returncode}, standard error:\n{shell.stderr()[-3000:]}")

    def test_remote_pages_can_neither_read_nor_open_embedded_files(self):
        s = self.rig.settings
        for host in ("evil.example", s.app_host):
            with self.subTest(host=host):
                remote_page = f"https://{host}{ATTACK_PATH}"
                self.rig.platform.page(host, ATTACK_PATH, ATTACK_PAGE)
                self.rig.platform.route(REDIRECT_PATH, rig.Response(
                    status=302, headers={"Location": EMBEDDED_PAGE}), host=host)
                self.rig.platform.route(s.builtin_path, rig.Response(
                    status=302, headers={"Location": remote_page}), host=s.app_host)
                port = free_port()
                shell = self.rig.start_shell(env={
                    "VEMRA_SHARED_SIGNIN": "0",
                    "WEBKIT_INSPECTOR_HTTP_SERVER": f"127.0.0.1:{port}"})

                seen, last = self.watch_main_window(shell, port, "after-redirect")
                attempts = self.rig.wait_report("attempts")
                self.assertEqual(attempts.request.host, host)
                self.assertEqual(attempts.data, {
                    "fetch": "failed TypeError",
                    "fetch_no_cors": "failed TypeError",
                    "frame_event": "nothing",
                    "open": "null",
                })
                self.assertEqual(self.rig.wait_report("after-navigation").data,
                                 {"href": remote_page})
                self.assertEqual(self.rig.wait_report("after-redirect").data,
                                 {"href": remote_page})
                self.assertEqual([a for _, a in seen if a.startswith("vemra-app:")], [])
                self.assertEqual(last, [("remote page", remote_page)])
                self.assertTrue(self.rig.platform.requests(host=host, path=REDIRECT_PATH))
                self.assertEqual(len([w for w in self.rig.windows() if w.pid == shell.pid]), 1)
                self.assertTrue(shell.alive())
                shell.stop()
                self.rig.platform.reset()

    def test_embedded_page_reads_its_own_files_and_other_hosts_are_not_found(self):
        s = self.rig.settings
        script = os.path.join(self.rig.tmp, "local-init.js")
        with open(script, "w", encoding="utf-8") as f:
            f.write(LOCAL_SCRIPT.replace("APP_HOST", s.app_host))
        with open(PLACEHOLDER_SOURCE, encoding="utf-8") as f:
            placeholder = f.read()
        probe = os.path.join(self.rig.build_dir, "tests", "e2e", "bridge_probe")
        shell = self.rig.start_shell(["--init", script, "main=embedded:index.html"],
                                     binary=probe)

        local = self.rig.wait_report("local", timeout=60).data
        self.assertEqual(local["href"], EMBEDDED_PAGE)
        self.assertEqual(local["title"], placeholder_title())
        self.assertEqual(local["origin"], "vemra-app://localhost")
        # WebKit answers the page's own scheme like a cross-origin request: the read works
        # only because the response allows the page's origin (the header itself is not
        # exposed to the page).
        self.assertEqual(local["own"], {"status": 200, "type": "text/html",
                                        "text": placeholder})

        elsewhere = self.rig.wait_report("elsewhere", timeout=30).data
        self.assertEqual(elsewhere, {"href": "vemra-app://elsewhere.example/index.html",
                                     "title": "", "text": ""})
        self.assertTrue(shell.alive())


if __name__ == "__main__":
    rig.main()

"""What pages leave on disk. Downloads that a foreign page offers are cancelled, and those of
the panel's pages land only in the user's download folder (made 0700), under safe names,
never replacing a file; the website data the engine keeps for pages (local storage,
IndexedDB) is private to the user: folders 0700, files 0600. Uses bridge_probe."""

import json
import os
import stat
import time
import urllib.parse

import rig

OFFER_PATH = "/files/offer.html"

# Offers one blob download per name of ?names= (JSON list), keeps some website data, then
# reports "offered"; with ?navigate=1 it then goes to an address answered as an attachment.
OFFER_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<body>
<script>
(async function () {
  const names = JSON.parse(new URLSearchParams(location.search).get("names"));
  localStorage.setItem("kept", "yes");
  await new Promise((resolve) => {
    const open = indexedDB.open("kept", 1);
    open.onupgradeneeded = () => open.result.createObjectStore("s");
    open.onsuccess = open.onerror = resolve;
  });
  for (const name of names) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob(["data of " + name]));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    await new Promise((r) => setTimeout(r, 300));
  }
  rigReportSync("offered", { origin: location.origin });
  if (new URLSearchParams(location.search).get("navigate")) location.href = "/files/attachment";
})();
</script>
"""

NAMES = ["report.pdf.desktop", "../../.bashrc", "re\u0001port.txt", "report.pdf.desktop"]
EXPECTED = {"report.pdf.desktop", "bashrc", "re_port.txt", "report.pdf (1).desktop",
            "attached.txt"}


def files_under(top):
    """Relative paths of the files below `top`."""
    found = set()
    for folder, _, files in os.walk(top):
        for name in files:
            found.add(os.path.relpath(os.path.join(folder, name), top))
    return found


def offer_url(host, names, navigate=False):
    query = {"names": json.dumps(names), "navigate": "1" if navigate else ""}
    return f"https://{host}{OFFER_PATH}?" + urllib.parse.urlencode(query)


class DownloadsAndWebsiteData(rig.ProbeTestCase):
    def setUp(self):
        super().setUp()
        self.rig.platform.route(OFFER_PATH, OFFER_PAGE)
        self.rig.platform.route("/files/attachment", rig.Response(
            200, b"attached", "text/plain",
            {"Content-Disposition": 'attachment; filename="../.attached.txt"'}))
        self.home = self.rig.env["HOME"]
        self.downloads = os.path.join(self.home, "Downloads")

    def offer(self, host, names, navigate=False):
        probe = self.rig.start_shell(args=[f"main={offer_url(host, names, navigate)}"],
                                     binary=self.probe_path, name="probe")
        self.rig.wait_report("offered", timeout=60)
        return probe

    def wait_for_files(self, folder, count, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.isdir(folder) and len(os.listdir(folder)) >= count:
                time.sleep(0.5)
                return
            time.sleep(0.2)

    def test_an_existing_download_folder_keeps_its_mode(self):
        os.makedirs(self.downloads, mode=0o755)
        os.chmod(self.downloads, 0o755)
        probe = self.offer(self.rig.settings.app_host, ["kept.txt"])
        self.wait_for_files(self.downloads, 1)
        probe.stop()
        self.assertEqual(os.listdir(self.downloads), ["kept.txt"])
        self.assertEqual(stat.S_IMODE(os.stat(self.downloads).st_mode), 0o755)

    def test_a_foreign_page_saves_nothing(self):
        before = files_under(self.home)
        probe = self.offer("evil.example", ["report.pdf.desktop"], navigate=True)
        deadline = time.monotonic() + 20
        while probe.stderr().count("vemra-download: cancelled a download") < 2:  # blob, attachment
            self.assertLess(time.monotonic(), deadline, probe.stderr())
            time.sleep(0.2)
        probe.stop()
        new = {path for path in files_under(self.home) - before
               if not path.startswith((".local/share/", ".cache/"))}
        self.assertEqual(new, set())

    def test_panel_downloads_land_in_the_download_folder_under_safe_names(self):
        before = files_under(self.home)
        probe = self.offer(self.rig.settings.app_host, NAMES, navigate=True)
        self.wait_for_files(self.downloads, len(EXPECTED))
        probe.stop()
        self.assertEqual(set(os.listdir(self.downloads)), EXPECTED)
        self.assertEqual(stat.S_IMODE(os.stat(self.downloads).st_mode), 0o700)
        with open(os.path.join(self.downloads, "bashrc")) as saved:
            self.assertEqual(saved.read(), "data of ../../.bashrc")
        outside = {path for path in files_under(self.home) - before
                   if not path.startswith(("Downloads/", ".local/share/", ".cache/"))}
        self.assertEqual(outside, set())

    def test_website_data_is_private(self):
        probe = self.offer(self.rig.settings.app_host, [])
        time.sleep(2)  # the engine writes its stores shortly after
        probe.stop()
        data = os.path.join(self.home, ".local/share/bridge_probe")
        cache = os.path.join(self.home, ".cache/bridge_probe")
        kinds = {"localstorage": 0, "indexeddb": 0}
        loose = []
        for top in (data, cache):
            self.assertEqual(stat.S_IMODE(os.stat(top).st_mode), 0o700, top)
            for folder, dirs, files in os.walk(top):
                for name in dirs + files:
                    path = os.path.join(folder, name)
                    try:
                        mode = stat.S_IMODE(os.lstat(path).st_mode)
                    except FileNotFoundError:
                        continue  # removed meanwhile by the engine's stopping processes
                    if mode & 0o077:
                        loose.append(f"{oct(mode)} {os.path.relpath(path, self.home)}")
                    for kind in kinds:
                        if kind in path.lower():
                            kinds[kind] += 1
        self.assertEqual(loose, [])
        self.assertTrue(all(kinds.values()), kinds)  # the data was really written


if __name__ == "__main__":
    rig.main()

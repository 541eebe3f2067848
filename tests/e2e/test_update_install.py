"""Installer updates from the panel page: the page hands over a signed test installer in
base64 chunks, hears the progress events, installs; the installer runs and the shell exits
with code 0 shortly after. A tampered stream fails verification and nothing is started.

Runs vemra-orvane-update-test, the shell built with the public half of the committed test
key tests/e2e/update-test-key.TEST-ONLY.pem; the streams are signed with tools/sign-installer."""

import json
import os
import subprocess
import time

import rig

HERE = os.path.dirname(os.path.abspath(__file__))
TEST_KEY = os.path.join(HERE, "update-test-key.TEST-ONLY.pem")
SIGN_TOOL = os.path.join(HERE, "..", "..", "tools", "sign-installer")
STREAM_PATH = "/update/stream.bin"
CHUNK = 700  # raw bytes per chunk: the stream takes several chunks and a short last one

PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const api = window.__VEMRA_SHELL__;
  async function call(cmd, args) {
    try {
      return { ok: await api.core.invoke(cmd, args) };
    } catch (error) {
      return { err: error };
    }
  }
  const events = [];
  await api.event.listen("vemra://update-progress", (e) => events.push(JSON.stringify(e.payload)));
  const bytes = new Uint8Array(await (await fetch("%(stream)s")).arrayBuffer());
  const r = { events };
  r.begin = await call("vemra_update_begin", { filename: "../Orvane Update.AppImage", total: bytes.length });
  r.chunks = [];
  for (let at = 0; at < bytes.length; at += %(chunk)d) {
    let text = "";
    for (const b of bytes.subarray(at, at + %(chunk)d)) text += String.fromCharCode(b);
    r.chunks.push(await call("vemra_update_chunk", { data: btoa(text) }));
  }
  await new Promise((resolve) => setTimeout(resolve, 300));  // the last event arrives
  r.install = await call("vemra_update_install", {});
  rigReportSync("update", r);
})();
</script>
"""


class UpdateInstallTest(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        self.binary = os.path.join(self.rig.build_dir, "tests", "e2e", "vemra-orvane-update-test")
        if not os.path.exists(self.binary):
            self.skipTest("vemra-orvane-update-test is not built")
        self.marker = os.path.join(self.rig.tmp, "installer-ran")

    def signed_stream(self, tamper=False):
        installer = os.path.join(self.rig.tmp, "installer.sh")
        signed = os.path.join(self.rig.tmp, "installer.signed")
        with open(installer, "w") as f:
            f.write("#!/bin/sh\n# " + "padding " * 300 + "\n")
            f.write(f"echo \"ran with $# arguments\" > '{self.marker}'\n")
        subprocess.run([SIGN_TOOL, TEST_KEY, installer, signed], check=True)
        with open(signed, "rb") as f:
            stream = bytearray(f.read())
        if tamper:
            stream[20] ^= 0x01  # inside the installer, before the trailer
        return bytes(stream)

    def run_page(self, stream):
        s = self.rig.settings
        self.rig.platform.route(STREAM_PATH, stream, host=s.app_host)
        self.rig.platform.page(s.app_host, s.builtin_path,
                               PAGE % {"stream": STREAM_PATH, "chunk": CHUNK})
        shell = self.rig.start_shell(binary=self.binary, env={"VEMRA_SHARED_SIGNIN": "0"})
        return shell, self.rig.wait_report("update", timeout=90).data

    def check_download(self, report, stream):
        download = os.path.join(self.rig.env["TMPDIR"], "vemra-update", "OrvaneUpdate.AppImage")
        self.assertEqual(report["begin"], {"ok": download})
        sizes = [min(CHUNK, len(stream) - at) for at in range(0, len(stream), CHUNK)]
        received = [sum(sizes[: i + 1]) for i in range(len(sizes))]
        self.assertEqual(report["chunks"], [{"ok": n} for n in received])
        percents = [int(n * 100 / len(stream) + 0.5) for n in received]
        self.assertEqual(report["events"],
                         [f'{{"received":{n},"total":{len(stream)},"percent":{p}}}'
                          for n, p in zip(received, percents)])
        return download

    def test_signed_installer_runs_and_the_shell_exits(self):
        stream = self.signed_stream()
        shell, report = self.run_page(stream)
        download = self.check_download(report, stream)
        self.assertEqual(report["install"], {"ok": download})
        self.assertEqual(shell.wait(20), 0)
        deadline = time.monotonic() + 10
        while not os.path.exists(self.marker) and time.monotonic() < deadline:
            time.sleep(0.1)
        with open(self.marker) as f:
            self.assertEqual(f.read(), "ran with 0 arguments\n")
        with open(download, "rb") as f:
            self.assertEqual(f.read(), stream[:-72])  # the bare installer

    def test_tampered_stream_is_not_started(self):
        stream = self.signed_stream(tamper=True)
        shell, report = self.run_page(stream)
        download = self.check_download(report, stream)
        self.assertEqual(report["install"], {"err": "installer failed verification"})
        time.sleep(2)
        self.assertTrue(shell.alive())
        self.assertFalse(os.path.exists(self.marker))
        with open(download, "rb") as f:
            self.assertEqual(f.read(), stream)
        self.assertEqual(os.stat(os.path.dirname(download)).st_mode & 0o777, 0o700)


if __name__ == "__main__":
    rig.main()

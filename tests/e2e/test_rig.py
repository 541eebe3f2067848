"""The rig itself: names, trust, Secret Service, fake speech and a plain WebKit page."""

import os
import shutil
import ssl
import tempfile
import unittest
import urllib.error
import urllib.request

import rig

SYSTEM_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"


def fetch(url):
    context = ssl.create_default_context(cafile=SYSTEM_BUNDLE)
    with urllib.request.urlopen(url, context=context, timeout=10) as response:
        return response.status, response.read().decode()


class RigTest(unittest.TestCase):
    def setUp(self):
        self.rig = rig.Rig(self._testMethodName)
        self.rig.__enter__()
        self.addCleanup(self.rig.stop)

    def test_every_test_host_is_served_over_trusted_https_and_http(self):
        self.rig.platform.route("/probe", lambda request: f"{request.url}")
        for host in self.rig.hosts:
            for base in (f"https://{host}", f"https://{host}:8443", f"http://{host}"):
                with self.subTest(url=base):
                    self.assertEqual(fetch(f"{base}/probe"), (200, f"{base}/probe"))
        wildcard = f"https://www.{self.rig.settings.platform_domain}/probe"
        with self.assertRaises(OSError):  # not in /etc/hosts, though the certificate covers it
            fetch(wildcard)

    def test_libcurl_trusts_the_test_ca(self):
        if shutil.which("curl") is None:
            self.skipTest("curl is not installed")
        result = self.rig.run(["curl", "-sS", "-o", "/dev/null", "-w", "%{http_code}",
                               f"https://{self.rig.settings.app_host}/api/anything"])
        self.assertEqual((result.returncode, result.stdout), (0, b"404"), result.stderr)

    def test_unknown_api_paths_answer_404_and_reports_are_recorded(self):
        app = self.rig.settings.app_host
        with self.assertRaises(urllib.error.HTTPError) as raised:
            fetch(f"https://{app}/api/v1/auth/session")
        self.assertEqual(raised.exception.code, 404)
        request = urllib.request.Request(f"https://{app}/__report/hello", method="POST",
                                         data=b'{"a": [1, "b"]}')
        urllib.request.urlopen(request, context=ssl.create_default_context(cafile=SYSTEM_BUNDLE),
                               timeout=10).close()
        report = self.rig.wait_report("hello", timeout=5)
        self.assertEqual((report.data, report.request.host), ({"a": [1, "b"]}, app))
        with self.assertRaises(TimeoutError):
            self.rig.wait_report("hello", timeout=0.2)  # each report is handed out once

    def test_secret_service_is_unlocked(self):
        store = self.rig.run(["secret-tool", "store", "--label=probe", "service", "S",
                              "username", "U"], input=b"value")
        self.assertEqual(store.returncode, 0, store.stderr)
        lookup = self.rig.run(["secret-tool", "lookup", "service", "S", "username", "U"])
        self.assertEqual(lookup.stdout, b"value")

    def test_fake_spd_say_is_found_and_logs_argument_vectors(self):
        self.assertEqual(self.rig.run(["which", "spd-say"]).returncode, 0)
        self.rig.run(["spd-say", "-C"])
        self.rig.run(["spd-say", "-r", "10", "--", "-dash text"])
        self.assertEqual(self.rig.speech_calls(), [["-C"], ["-r", "10", "--", "-dash text"]])

    def test_webkit_page_loads_over_https_and_reports(self):
        baseline = os.environ.get("VEMRA_E2E_BASELINE")
        if not baseline or not os.path.exists(baseline):
            self.skipTest("bench_startup_baseline is not built")
        settings = self.rig.settings
        self.rig.platform.page(settings.app_host, settings.builtin_path, """<!doctype html>
            <script src="/__rig/report.js"></script>
            <script>addEventListener('load', () => rigReportSync('loaded', location.href));</script>
            <p>baseline</p>""")
        program = self.rig.start_shell(binary=baseline, name="baseline")
        report = self.rig.wait_report("loaded", timeout=60)
        self.assertEqual(report.data, settings.builtin_start_address)
        self.assertEqual(program.wait(30), 0, program.stderr())


class SiteDirectoryTest(unittest.TestCase):
    def setUp(self):
        self.site = tempfile.mkdtemp(dir=os.environ.get("VEMRA_E2E_WORK"))
        self.addCleanup(shutil.rmtree, self.site)
        self.rig = rig.Rig(self._testMethodName, site=self.site)
        self.rig.__enter__()
        self.addCleanup(self.rig.stop)

    def write(self, relative, text):
        path = os.path.join(self.site, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def test_files_are_served_by_host_and_path(self):
        app, other = self.rig.settings.app_host, self.rig.settings.other_host
        self.write(f"{app}/app/orvane", "panel")
        self.write(f"{app}/static/index.html", "index")
        self.write(f"{other}/app/orvane", "other panel")
        self.rig.platform.route("/static/", "route wins", host=other, prefix=True)
        cases = [
            (f"https://{app}/app/orvane?standalone=1", (200, "panel")),
            (f"https://{app}:8443/static/", (200, "index")),
            (f"http://{other}/app/orvane", (200, "other panel")),
            (f"https://{other}/static/index.html", (200, "route wins")),
        ]
        for url, expected in cases:
            with self.subTest(url=url):
                self.assertEqual(fetch(url), expected)
        for url in (f"https://{app}/app/missing", f"https://{app}/../{other}/app/orvane",
                    f"https://{self.rig.settings.platform_domain}/app/orvane"):
            with self.subTest(url=url), self.assertRaises(urllib.error.HTTPError) as raised:
                fetch(url)
            self.assertEqual(raised.exception.code, 404)


if __name__ == "__main__":
    rig.main()

"""The embedded placeholder page in the main window: a start address that is accepted on
the application host but does not begin with a lower-case "http" (an upper-case scheme,
white space in front) opens vemra-app://localhost/index.html instead of the platform.

What the main window shows is read from WebKit's own remote inspector (its HTTP server,
switched on with WEBKIT_INSPECTOR_HTTP_SERVER inside the rig's private network), which
lists every web view with its current address and document title."""

import html
import os
import re
import socket
import time
import urllib.request

import rig

EMBEDDED_PAGE = "vemra-app://localhost/index.html"
PLACEHOLDER_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                  "config", "dist-stub", "index.html")
# Every panel page and the root of every host report, so a window that went there is seen.
PLATFORM_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>rigReport('platform-page', {href: location.href});</script>
<p>platform page</p>
"""
TARGET = re.compile(r'<div class="targetname">(.*?)</div><div class="targeturl">(.*?)</div>')


def placeholder_title():
    with open(PLACEHOLDER_SOURCE, encoding="utf-8") as f:
        return html.unescape(re.search(r"<title>(.*?)</title>", f.read()).group(1))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def inspected_pages(port):
    """(title, address) of every web view the inspector lists; [] while it is not up."""
    try:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=5) as response:
            page = response.read().decode("utf-8", errors="replace")
    except OSError:
        return []
    return [(html.unescape(name), html.unescape(url)) for name, url in TARGET.findall(page)]


class EmbeddedPageTest(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        self.rig.platform.route("/app/", PLATFORM_PAGE, prefix=True)
        self.rig.platform.route("/", PLATFORM_PAGE)

    def start_shell(self, argument):
        port = free_port()
        shell = self.rig.start_shell([argument], {"VEMRA_SHARED_SIGNIN": "0",
                                                  "WEBKIT_INSPECTOR_HTTP_SERVER":
                                                      f"127.0.0.1:{port}"})
        return shell, port

    def wait_pages(self, shell, port, predicate, timeout=30):
        deadline = time.monotonic() + timeout
        pages = []
        while time.monotonic() < deadline and shell.alive():
            pages = inspected_pages(port)
            if predicate(pages):
                return pages
            time.sleep(0.2)
        self.fail(f"inspector lists {pages}; exit status {shell.returncode}, "
                  f"standard error:\n{shell.stderr()[-3000:]}")

    def test_address_not_beginning_with_lower_case_http_opens_the_embedded_page(self):
        s = self.rig.settings
        builtin = s.builtin_start_address
        self.assertTrue(builtin.startswith("https://"))
        title = placeholder_title()
        for argument in ("HTTPS" + builtin[len("https"):],
                         "Https" + builtin[len("https"):] + "#x",
                         "  " + builtin):
            with self.subTest(argument=argument):
                shell, port = self.start_shell(argument)
                pages = self.wait_pages(
                    shell, port, lambda pages: (title, EMBEDDED_PAGE) in pages)
                self.assertEqual(pages, [(title, EMBEDDED_PAGE)])
                window = self.rig.wait_window(lambda w: w.mapped and w.maximized,
                                              pid=shell.pid)
                self.assertEqual(window.title, "Orvane")
                self.assertTrue(shell.alive())
                self.assertEqual(self.rig.platform.requests(), [])
                self.assertEqual(self.rig.platform.reports(), [])
                shell.stop()
                self.rig.platform.reset()

    def test_lower_case_address_opens_the_platform_for_comparison(self):
        shell, port = self.start_shell(self.rig.settings.builtin_start_address)
        report = self.rig.wait_report("platform-page", timeout=60)
        self.assertEqual(report.data["href"], self.rig.settings.builtin_start_address)
        pages = self.wait_pages(shell, port, lambda pages: len(pages) == 1)
        self.assertEqual([url for _, url in pages], [self.rig.settings.builtin_start_address])


if __name__ == "__main__":
    rig.main()

"""The platform as the shell sees it: HTTPS on ports 443 and 8443, plain HTTP on port 80,
one server for every test host (told apart by the Host header).

Answers come from, in this order: routes a test registers (`route`), files of a site
directory laid out as <site>/<host>/<path> (a directory serves its index.html), the rig's
own paths, and otherwise 404. Pages report back with POST /__report/<name> (any body,
JSON parsed when it is JSON); /__rig/report.js gives them `rigReport(name, data)`,
`rigReportSync(name, data)` and `rigInvoke(cmd, args)` (a page command: {ok} or {err}).
"""

import dataclasses
import http.server
import json
import mimetypes
import os
import posixpath
import socket
import ssl
import threading
import time
import urllib.parse

REPORT_PREFIX = "/__report/"

REPORT_SCRIPT = """\
(function () {
  function body(data) { return JSON.stringify(data === undefined ? null : data); }
  window.rigReport = function (name, data) {
    return fetch('/__report/' + encodeURIComponent(name),
                 {method: 'POST', body: body(data), keepalive: true});
  };
  window.rigReportSync = function (name, data) {
    var xhr = new XMLHttpRequest();
    xhr.open('POST', '/__report/' + encodeURIComponent(name), false);
    xhr.send(body(data));
  };
  // A page command through the shell's page API: {ok: answer} or {err: text}.
  window.rigInvoke = async function (cmd, args) {
    try {
      return {ok: await window.__VEMRA_SHELL__.core.invoke(cmd, args)};
    } catch (error) {
      return {err: typeof error === 'string' ? error : 'thrown ' + error};
    }
  };
})();
"""


@dataclasses.dataclass
class Request:
    method: str
    scheme: str
    host: str
    port: int
    path: str
    query: str
    headers: dict
    body: bytes
    time: float

    @property
    def url(self):
        default = {"https": 443, "http": 80}[self.scheme]
        port = "" if self.port == default else f":{self.port}"
        return f"{self.scheme}://{self.host}{port}{self.path}" + (
            f"?{self.query}" if self.query else "")

    def header(self, name, default=None):
        return self.headers.get(name.lower(), default)

    def json(self):
        return json.loads(self.body.decode("utf-8"))


@dataclasses.dataclass
class Report:
    name: str
    data: object
    request: Request

    @property
    def time(self):
        return self.request.time


@dataclasses.dataclass
class Response:
    status: int = 200
    body: bytes | str = b""
    content_type: str = "text/html; charset=utf-8"
    headers: dict = dataclasses.field(default_factory=dict)


@dataclasses.dataclass
class _Route:
    path: str
    answer: object
    host: str | None
    port: int | None
    method: str | None
    prefix: bool

    def matches(self, request):
        if self.host is not None and self.host != request.host:
            return False
        if self.port is not None and self.port != request.port:
            return False
        if self.method is not None and self.method != request.method:
            return False
        if self.prefix:
            return request.path.startswith(self.path)
        return request.path == self.path


class FakePlatform:
    HTTPS_PORTS = (443, 8443)
    HTTP_PORT = 80

    def __init__(self, certificates, site_dir=None, log_path=None):
        self._lock = threading.Condition()
        self._routes = []
        self._requests = []
        self._reports = []
        self._handed_out = set()
        self._report_hooks = []
        self._site_dir = site_dir
        self._log = open(log_path, "a", buffering=1) if log_path else None
        self._servers = []
        self._context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self._context.load_cert_chain(certificates.server_cert, certificates.server_key)
        self._context.set_alpn_protocols(["http/1.1"])

    # -- set-up --------------------------------------------------------------------

    def route(self, path, answer, host=None, port=None, method=None, prefix=False):
        """Serves `answer` for `path` (without query). `answer` is a str/bytes page, a
        Response, or a callable taking the Request and returning one of those. Later
        routes win over earlier ones; None for host, port or method matches any."""
        with self._lock:
            self._routes.insert(0, _Route(path, answer, host, port, method, prefix))

    def page(self, host, path, html, port=None):
        self.route(path, html, host=host, port=port)

    def serve_signin(self, host):
        """Serves the platform's sign-in endpoints on `host`; returns their SigninPlatform
        (signin_platform.py)."""
        from .signin_platform import SigninPlatform
        return SigninPlatform(self, host)

    def on_report(self, hook):
        """Calls hook(report) in the server thread before the report is answered."""
        with self._lock:
            self._report_hooks.append(hook)

    def start(self):
        for port in self.HTTPS_PORTS:
            self._serve(port, "https")
        self._serve(self.HTTP_PORT, "http")

    def stop(self):
        for server in self._servers:
            server.shutdown()
            server.server_close()
        self._servers.clear()
        if self._log:
            self._log.close()
            self._log = None

    # -- what pages did --------------------------------------------------------------

    def requests(self, host=None, path=None):
        with self._lock:
            return [r for r in self._requests
                    if (host is None or r.host == host) and (path is None or r.path == path)]

    def reports(self, name=None):
        with self._lock:
            return [r for r in self._reports if name is None or r.name == name]

    def wait_report(self, name, timeout):
        """Returns the oldest report called `name` not returned before by this call;
        raises TimeoutError after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                for index, report in enumerate(self._reports):
                    if report.name == name and index not in self._handed_out:
                        self._handed_out.add(index)
                        return report
                left = deadline - time.monotonic()
                if left <= 0:
                    seen = sorted({r.name for r in self._reports})
                    raise TimeoutError(f"no report {name!r} within {timeout} s "
                                       f"(reports so far: {seen or 'none'})")
                self._lock.wait(left)

    def reset(self):
        """Forgets recorded requests and reports (routes stay)."""
        with self._lock:
            self._requests.clear()
            self._reports.clear()
            self._handed_out.clear()

    # -- serving -------------------------------------------------------------------

    def _serve(self, port, scheme):
        platform = self
        context = self._context if scheme == "https" else None

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True
            allow_reuse_address = True

            def finish_request(self, sock, client_address):
                sock.settimeout(30)
                # The head and the body go out as separate writes: without this, the body
                # waits for the client's delayed acknowledgement (about 40 ms).
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                if context is None:
                    super().finish_request(sock, client_address)
                    return
                try:
                    tls = context.wrap_socket(sock, server_side=True)
                except (ssl.SSLError, OSError) as error:
                    platform._write_log(f"{scheme}:{port} TLS handshake failed: {error}")
                    return
                with tls:
                    super().finish_request(tls, client_address)

        class Handler(_Handler):
            pass

        Handler.platform = platform
        Handler.scheme = scheme
        Handler.local_port = port
        server = Server(("127.0.0.1", port), Handler)
        threading.Thread(target=server.serve_forever, args=(0.05,), name=f"platform-{port}",
                         daemon=True).start()
        self._servers.append(server)

    def _write_log(self, line):
        if self._log:
            self._log.write(f"{time.strftime('%H:%M:%S')} {line}\n")

    def _record(self, request):
        with self._lock:
            self._requests.append(request)
            self._lock.notify_all()

    def _answer(self, request):
        if request.method == "OPTIONS":
            return Response(status=204, headers={
                "Access-Control-Allow-Methods": "GET, POST, OPTIONS",
                "Access-Control-Allow-Headers": request.header(
                    "access-control-request-headers", "*")})
        with self._lock:
            routes = list(self._routes)
        for route in routes:
            if route.matches(request):
                answer = route.answer(request) if callable(route.answer) else route.answer
                return answer if isinstance(answer, Response) else Response(body=answer)
        if request.method == "POST" and request.path.startswith(REPORT_PREFIX):
            return self._take_report(request)
        if request.path == "/__rig/report.js":
            return Response(body=REPORT_SCRIPT, content_type="text/javascript")
        if request.method in ("GET", "HEAD"):
            from_site = self._from_site(request)
            if from_site is not None:
                return from_site
        if request.path.startswith("/api/"):
            return Response(status=404, body='{"error":"not found"}',
                            content_type="application/json")
        return Response(status=404, body="not found", content_type="text/plain")

    def _take_report(self, request):
        name = urllib.parse.unquote(request.path[len(REPORT_PREFIX):])
        text = request.body.decode("utf-8", errors="replace")
        try:
            data = json.loads(text) if text else None
        except ValueError:
            data = text
        report = Report(name=name, data=data, request=request)
        with self._lock:
            hooks = list(self._report_hooks)
        for hook in hooks:
            hook(report)
        with self._lock:
            self._reports.append(report)
            self._lock.notify_all()
        self._write_log(f"report {name}: {text[:2000]}")
        return Response(status=204)

    def _from_site(self, request):
        if not self._site_dir or not request.host or "/" in request.host or \
                request.host.startswith("."):
            return None
        relative = posixpath.normpath(urllib.parse.unquote(request.path)).lstrip("/")
        if relative.startswith(".."):
            return None
        path = os.path.join(self._site_dir, request.host, relative)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            body = f.read()
        kind = mimetypes.guess_type(path)[0] or "text/html"
        if kind.startswith("text/") or kind == "application/javascript":
            kind += "; charset=utf-8"
        return Response(body=body, content_type=kind)


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    platform = None
    scheme = None
    local_port = None

    def log_message(self, format, *args):
        pass

    def _handle(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        host_header = self.headers.get("Host", "")
        host, _, port_text = host_header.rpartition(":") if ":" in host_header else (
            host_header, "", "")
        split = urllib.parse.urlsplit(self.path)
        request = Request(method=self.command, scheme=self.scheme, host=host.lower(),
                          port=self.local_port, path=split.path, query=split.query,
                          headers={k.lower(): v for k, v in self.headers.items()},
                          body=body, time=time.monotonic())
        self.platform._record(request)
        try:
            response = self.platform._answer(request)
        except Exception as error:  # a broken test handler answers 500, not a hang
            response = Response(status=500, body=f"handler failed: {error!r}",
                                content_type="text/plain")
        payload = response.body.encode("utf-8") if isinstance(response.body, str) \
            else response.body
        self.platform._write_log(f"{request.method} {request.url} -> {response.status}")
        self.send_response(response.status)
        self.send_header("Content-Type", response.content_type)
        self.send_header("Content-Length", str(len(payload)))
        self.send_header("Cache-Control", "no-store")
        self.send_header("Access-Control-Allow-Origin", "*")
        for name, value in response.headers.items():
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(payload)

    do_GET = do_POST = do_HEAD = do_OPTIONS = do_PUT = do_DELETE = _handle

    def handle(self):
        try:
            super().handle()
        except (socket.timeout, ConnectionError, ssl.SSLError):
            pass

#!/usr/bin/python3
"""A stand-in for the platform's sign-in endpoints, over HTTPS, for the sign-in tests.

Usage: fake_signin_server.py WORKDIR

Makes a test CA and a server certificate for 127.0.0.1 and localhost in WORKDIR (ca.pem,
server.pem, server.key), listens on 127.0.0.1 on a free port and prints the port as its first
line. Each request is appended to WORKDIR/requests.jsonl as {"method", "path", "headers", "body",
"peer"} (peer: the client's port, the same for requests on one connection) before it is answered, as WORKDIR/script.json says for its path:

  {"/api/sso/ticket": {"status": 200, "body": "{...}", "mode": "normal", "delay": 0}}

mode "normal" sends the head and the body; "hold_body" sends the head (announcing the body's
length) and then nothing; "silent" sends nothing at all. "delay" seconds pass before the head.
Paths missing from the script get 404. The server stops when its standard input closes.

It also runs a plain HTTP proxy for CONNECT tunnels on a second port, printed after the first
on the same line. Each CONNECT target is appended to WORKDIR/proxy.jsonl. The script's entry
"CONNECT", {"status": 403} for instance, makes the proxy refuse tunnels with that status.
"""

import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from connect_proxy import ConnectProxy  # noqa: E402


def make_certificates(workdir):
    def run(*args):
        subprocess.run(["openssl", *args], cwd=workdir, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Sign-in Test CA",
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open(os.path.join(workdir, "server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                  "basicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.server.record({
            "method": self.command,
            "path": self.path,
            "headers": {name: value for name, value in self.headers.items()},
            "body": body.decode("utf-8", "surrogateescape"),
            "peer": self.client_address[1],
        })
        answer = self.server.script().get(self.path, {"status": 404, "body": ""})
        time.sleep(answer.get("delay", 0))
        mode = answer.get("mode", "normal")
        if mode == "silent":
            time.sleep(60)
            return
        payload = answer.get("body", "").encode("utf-8")
        self.send_response(answer.get("status", 200))
        self.send_header("Content-Type", "application/json")
        if answer.get("status", 200) in (301, 302, 303, 307, 308):
            self.send_header("Location", "/elsewhere")
        self.send_header("Content-Length", str(len(payload) if mode == "normal" else 64))
        self.end_headers()
        self.wfile.flush()
        if mode == "hold_body":
            time.sleep(60)
            return
        self.wfile.write(payload)

    do_GET = do_POST


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, workdir):
        super().__init__(("127.0.0.1", 0), Handler)
        self.workdir = workdir
        self.log_lock = threading.Lock()

    def script(self):
        try:
            with open(os.path.join(self.workdir, "script.json")) as f:
                return json.load(f)
        except FileNotFoundError:
            return {}

    def record(self, request):
        with self.log_lock, open(os.path.join(self.workdir, "requests.jsonl"), "a") as log:
            log.write(json.dumps(request) + "\n")

    def handle_error(self, request, client_address):
        pass  # clients that give up mid-answer are part of the tests


def main():
    workdir = sys.argv[1]
    make_certificates(workdir)
    server = Server(workdir)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(workdir, "server.pem"),
                            os.path.join(workdir, "server.key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    log_lock = threading.Lock()

    def record_target(target):
        with log_lock, open(os.path.join(workdir, "proxy.jsonl"), "a") as log:
            log.write(json.dumps(target) + "\n")

    def refusal():
        refused = server.script().get("CONNECT")
        return refused.get("status", 403) if refused else None

    proxy = ConnectProxy(on_target=record_target, refusal=refusal, agent="fake-signin-proxy")
    proxy.start()
    print(server.server_address[1], proxy.port, flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()

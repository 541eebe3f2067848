"""A small HTTP CONNECT proxy on 127.0.0.1 (one thread per tunnel) for the tests of proxies
taken from the environment.

    proxy = ConnectProxy(); proxy.start()
    env = {"https_proxy": proxy.url}
    ...; proxy.targets  ->  ["app.vemra.ir:443", ...]

`on_target(target)` is called for each tunnel asked for; `refusal()` may answer a status with
which the proxy then refuses tunnels (None: it opens them).
"""

import socket
import threading


class ConnectProxy:
    def __init__(self, on_target=None, refusal=None, agent="test-proxy"):
        self._server = socket.create_server(("127.0.0.1", 0))
        self.port = self._server.getsockname()[1]
        self.url = f"http://127.0.0.1:{self.port}"
        self.targets = []
        self._on_target = on_target
        self._refusal = refusal or (lambda: None)
        self._agent = agent.encode("latin-1")
        self._lock = threading.Lock()
        self._running = False

    def start(self):
        self._running = True
        threading.Thread(target=self._accept, daemon=True, name="connect-proxy").start()

    def stop(self):
        self._running = False
        self._server.close()

    def _accept(self):
        while self._running:
            try:
                client, _ = self._server.accept()
            except OSError:
                return
            threading.Thread(target=self._tunnel, args=(client,), daemon=True).start()

    def _tunnel(self, client):
        with client:
            head = b""
            while b"\r\n\r\n" not in head:
                chunk = client.recv(4096)
                if not chunk:
                    return
                head += chunk
            request_line = head.split(b"\r\n", 1)[0].decode("latin-1").split()
            if len(request_line) < 2 or request_line[0] != "CONNECT":
                client.sendall(b"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n")
                return
            target = request_line[1]
            with self._lock:
                self.targets.append(target)
                if self._on_target:
                    self._on_target(target)
            status = self._refusal()
            if status:
                client.sendall(b"HTTP/1.1 %d Refused\r\nContent-Length: 0\r\n\r\n" % status)
                return
            host, _, port = target.rpartition(":")
            try:
                upstream = socket.create_connection((host, int(port)), timeout=10)
            except (OSError, ValueError):
                client.sendall(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")
                return
            with upstream:
                upstream.settimeout(None)
                client.sendall(b"HTTP/1.1 200 Connection established\r\n"
                               b"Proxy-Agent: " + self._agent + b"\r\n\r\n")
                rest = head.split(b"\r\n\r\n", 1)[1]
                if rest:
                    upstream.sendall(rest)
                self._pump(client, upstream)

    @staticmethod
    def _pump(a, b):
        def copy(source, target):
            try:
                while True:
                    data = source.recv(65536)
                    if not data:
                        break
                    target.sendall(data)
            except OSError:
                pass
            finally:
                try:
                    target.shutdown(socket.SHUT_WR)
                except OSError:
                    pass

        other = threading.Thread(target=copy, args=(b, a), daemon=True)
        other.start()
        copy(a, b)
        other.join(30)

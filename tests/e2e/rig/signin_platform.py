"""The platform's sign-in endpoints on the fake platform, and the shared record in the rig's
Secret Service.

    signin = rig.platform.serve_signin(rig.settings.app_host)
    token = signin.issue("user-1")              # a refresh token the platform accepts
    store_record(rig, "user-1", token)

POST /api/auth/refresh {"refreshToken"}: a known token is rotated (the old one stops working)
and answered with {"token", "refreshToken"}; any other token gets 401. POST /api/sso/ticket
with "Authorization: Bearer <access token>" of a refresh answers {"ticket"}; else 401.
GET /api/sso/session?ticket=&next=: a known ticket (once) sets the cookie "session=<user>"
and redirects to `next` on the same site; else 401. POST /api/auth/logout records its body
and answers 200. `answer[path]` = a Response replaces an endpoint's answer.
"""

import contextlib
import json
import os
import secrets
import subprocess
import threading
import time
import urllib.parse

from .fake_platform import Response

REFRESH = "/api/auth/refresh"
TICKET = "/api/sso/ticket"
SESSION = "/api/sso/session"
LOGOUT = "/api/auth/logout"


def _json(status, value):
    return Response(status=status, body=json.dumps(value), content_type="application/json")


def _body(request):
    try:
        value = request.json()
    except ValueError:
        return {}
    return value if isinstance(value, dict) else {}


class SigninPlatform:
    def __init__(self, platform, host):
        self._lock = threading.Lock()
        self._refresh_tokens = {}  # refresh token -> user id
        self._access_tokens = {}   # access token -> user id
        self._tickets = {}         # ticket -> user id
        self.answer = {}           # path -> Response that replaces the endpoint's own answer
        self.logouts = []          # bodies of the logout requests
        for path, method, handler in ((REFRESH, "POST", self._refresh),
                                      (TICKET, "POST", self._ticket),
                                      (SESSION, "GET", self._session),
                                      (LOGOUT, "POST", self._logout)):
            platform.route(path, self._answering(path, handler), host=host, method=method)

    def issue(self, user_id):
        """A new refresh token for `user_id` that the refresh endpoint accepts once."""
        with self._lock:
            return self._issue_locked(user_id)

    def _answering(self, path, handler):
        def answer(request):
            replaced = self.answer.get(path)
            return replaced(request) if callable(replaced) else replaced or handler(request)
        return answer

    def _refresh(self, request):
        token = _body(request).get("refreshToken")
        with self._lock:
            user = self._refresh_tokens.pop(token, None) if isinstance(token, str) else None
            if user is None:
                return _json(401, {"error": "invalid refresh token"})
            renewed, access = self._issue_locked(user), "at-" + secrets.token_urlsafe(24)
            self._access_tokens[access] = user
        return _json(200, {"token": access, "refreshToken": renewed})

    def _issue_locked(self, user_id):
        token = "rt-" + secrets.token_urlsafe(24)
        self._refresh_tokens[token] = user_id
        return token

    def _ticket(self, request):
        authorization = request.header("authorization", "")
        access = authorization[len("Bearer "):] if authorization.startswith("Bearer ") else None
        with self._lock:
            user = self._access_tokens.get(access)
            if user is None:
                return _json(401, {"error": "invalid access token"})
            ticket = "tk-" + secrets.token_urlsafe(24)
            self._tickets[ticket] = user
        return _json(200, {"ticket": ticket})

    def _session(self, request):
        query = urllib.parse.parse_qs(request.query)
        ticket = query.get("ticket", [""])[0]
        target = query.get("next", ["/"])[0]
        with self._lock:
            user = self._tickets.pop(ticket, None)
        if user is None or not target.startswith("/") or target.startswith("//"):
            return Response(status=401, body="invalid ticket", content_type="text/plain")
        return Response(status=302, body="", headers={
            "Location": target, "Set-Cookie": f"session={user}; Path=/; Secure"})

    def _logout(self, request):
        with self._lock:
            self.logouts.append(_body(request))
        return _json(200, {})


def _record_attributes(rig):
    domain = rig.settings.platform_domain
    service = ".".join(reversed(domain.split("."))) + ".desktop.signin"
    return ["service", service, "username", "shared", "target", "default"]


def store_record(rig, user_id, refresh_token, updated_at=1):
    """Stores the shared record as another of the maker's applications would."""
    record = json.dumps({"v": 1, "user_id": user_id, "refresh_token": refresh_token,
                         "updated_at": updated_at}, separators=(",", ":"))
    result = rig.run(["secret-tool", "store", "--label=Shared sign-in", *_record_attributes(rig)],
                     input=record.encode())
    if result.returncode != 0:
        raise RuntimeError(f"secret-tool store failed: {result.stderr.decode()}")


def stored_record(rig):
    """The stored record as a dict, or None when no item is stored."""
    result = rig.run(["secret-tool", "lookup", *_record_attributes(rig)])
    if result.returncode != 0 or not result.stdout:
        return None
    return json.loads(result.stdout.decode())


def lock_login_collection(rig):
    """Locks the keyring's login collection; with no prompter nothing can unlock it."""
    subprocess.run(
        ["dbus-send", "--session", "--dest=org.freedesktop.secrets", "--print-reply",
         "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
         "array:objpath:/org/freedesktop/secrets/collection/login"],
        env=rig.env, check=True, capture_output=True, timeout=10)


@contextlib.contextmanager
def lock_held_elsewhere(signin_dir):
    """Holds the device lock in `signin_dir` as another process would, keeping the lock
    file fresh (never stale) until the block ends; the file stays."""
    os.makedirs(signin_dir, 0o700, exist_ok=True)
    lock = os.path.join(signin_dir, "device.lock")
    with open(lock, "w") as f:
        f.write("1\n")
    holding = threading.Event()
    holding.set()

    def keep_fresh():
        while holding.is_set():
            os.utime(lock)
            time.sleep(0.5)

    keeper = threading.Thread(target=keep_fresh, daemon=True)
    keeper.start()
    try:
        yield lock
    finally:
        holding.clear()
        keeper.join()

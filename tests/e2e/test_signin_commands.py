"""The sign-in page commands in the real shell: the panel page mints, shares, reads the state
and forgets against the fake platform and a real Secret Service; the switch; forget_here's
reload and clearing; refusals outside the panel's own page."""

import json
import os
import time
import urllib.parse

import rig

TICKET = "ticket-0123456789abcdef"
REFRESH = "refresh-0123456789abcdef"
SESSION = {"user": {"id": "user-7"}, "token": "t", "refreshToken": REFRESH}

# Runs the steps named in ?steps= (comma separated) in order and reports each result under
# its own name. "wait:N" holds until the test opens /__go/N; "cookie" sets a cookie; "open"
# opens the window "private-peer" on this page, which waits for /__go/1 and then calls
# vemra_signin_forget 25 times at once ("open:refusals": which calls each sign-in command once); "burst:N" makes N mint, share and forget calls at once
# and reports all answers. With ?goto=ADDRESS it only navigates there.
STEPS_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
const RERUN = %RERUN%;
(async function () {
  const params = new URLSearchParams(location.search);
  // A reload of an address already run (the watcher's, after a sign-out) runs no steps.
  const steps = RERUN ? [] : (params.get("steps") || "").split(",").filter(Boolean);
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  async function call(cmd, args) {
    try {
      return { ok: await window.__VEMRA_SHELL__.core.invoke(cmd, args || {}) };
    } catch (error) {
      return { err: String(error) };
    }
  }
  function argsFor(name, arg) {
    return name === "vemra_signin_mint" ? { access: arg || "access-1" }
         : name === "vemra_signin_share" ? { ticket: arg || "%TICKET%" } : {};
  }
  await rigReport("loaded", { href: location.href, cookie: document.cookie });
  if (params.get("goto")) { location.href = params.get("goto"); return; }
  for (const step of steps) {
    const [name, arg] = step.split(":");
    if (name === "wait") {
      while ((await fetch("/__go/" + arg)).status !== 200) await sleep(100);
      continue;
    }
    if (name === "cookie") { document.cookie = "left=1; max-age=3600; path=/"; continue; }
    if (name === "open") {
      const peerSteps = arg === "refusals"
          ? "vemra_signin_state,vemra_signin_mint,vemra_signin_share,vemra_signin_forget_here," +
            "vemra_signin_forget"
          : "wait:1,burst:25:forget";
      const peer = "?who=peer&steps=" + encodeURIComponent(peerSteps);
      await rigReport("open", await call("vemra_open_window",
                                         { url: location.origin + location.pathname + peer,
                                           label: "private-peer" }));
      continue;
    }
    if (name === "burst") {
      const kinds = step.split(":")[2] === "forget" ? ["vemra_signin_forget"]
                  : ["vemra_signin_mint", "vemra_signin_share", "vemra_signin_forget"];
      const calls = [];
      for (let i = 0; i < Number(arg); i++) {
        const kind = kinds[i % kinds.length];
        calls.push(call(kind, argsFor(kind)).then((answer) => [kind, answer]));
      }
      await rigReport("burst-" + (params.get("who") || "main"), await Promise.all(calls));
      continue;
    }
    await rigReport(name, await call(name, argsFor(name, arg)));
  }
})();
</script>
""".replace("%TICKET%", TICKET)


def steps_page():
    """Serves the steps page; a second load of the same address gets it without its steps."""
    seen = set()

    def answer(request):
        rerun = request.query in seen
        seen.add(request.query)
        return STEPS_PAGE.replace("%RERUN%", "true" if rerun else "false")

    return answer


class SigninCommandsTest(rig.RigTestCase):
    def setUp(self):
        super().setUp()
        s = self.rig.settings
        labels = s.platform_domain.split(".")
        self.service = ".".join(reversed(labels)) + ".desktop.signin"
        self.signin_dir = os.path.join(self.rig.tmp, "signin")
        self.rig.platform.route(s.builtin_path, steps_page(), host=s.app_host)
        self.rig.platform.route("/page", steps_page(), host=s.other_host)
        api = lambda status, body: rig.Response(status, json.dumps(body), "application/json")
        self.rig.platform.route("/api/sso/ticket", api(200, {"ticket": TICKET}))
        self.rig.platform.route("/api/sso/client-session", api(200, SESSION))
        self.rig.platform.route("/api/auth/logout", api(200, {}))

    # -- helpers ---------------------------------------------------------------------------

    def stored(self):
        result = self.rig.run(["secret-tool", "lookup", "service", self.service,
                               "username", "shared", "target", "default"])
        return json.loads(result.stdout) if result.returncode == 0 and result.stdout else None

    def store(self, user):
        record = json.dumps({"v": 1, "user_id": user, "refresh_token": REFRESH,
                             "updated_at": int(time.time() * 1000)}, separators=(",", ":"))
        result = self.rig.run(["secret-tool", "store", "--label=test", "service", self.service,
                               "username", "shared", "target", "default"], input=record.encode())
        self.assertEqual(result.returncode, 0, result.stderr)

    def start(self, steps, switch=None, args=None):
        """Starts the shell on the panel page running `steps`, or on `args`."""
        s = self.rig.settings
        self.runs = getattr(self, "runs", 0) + 1
        address = f"https://{s.app_host}{s.builtin_path}?run={self.runs}&steps={','.join(steps)}"
        env = {"VEMRA_SIGNIN_DIR": self.signin_dir}
        if switch is not None:
            env["VEMRA_SHARED_SIGNIN"] = switch
        return self.rig.start_shell(args=args or [address], env=env)

    def go(self, n):
        self.rig.platform.route(f"/__go/{n}", "go")

    def answer(self, name, timeout=30):
        return self.rig.wait_report(name, timeout=timeout).data

    def platform_calls(self, path):
        return [r for r in self.rig.platform.requests(path=path)]

    def assert_only_forget_is_answered(self, in_main_window=False):
        """The refusals steps' answers: "no" for all but forget, which signs out everywhere.
        In the main window the watcher may reload the page for that very sign-out before its
        answer arrives; the call then ends with the page."""
        for name in ("vemra_signin_state", "vemra_signin_mint", "vemra_signin_share",
                     "vemra_signin_forget_here"):
            self.assertEqual(self.answer(name), {"err": "no"}, name)
        allowed = [{"ok": True}]
        if in_main_window:
            allowed.append({"err": "TypeError: Load failed"})
        self.assertIn(self.answer("vemra_signin_forget"), allowed)
        self.assertIsNone(self.stored())
        self.assertEqual(self.platform_calls("/api/sso/ticket"), [])

    # -- tests -----------------------------------------------------------------------------

    def test_mint_share_state_and_forget(self):
        shell = self.start(["vemra_signin_state", "vemra_signin_mint:%20access-1%20", "wait:1",
                            "vemra_signin_state", "vemra_signin_share", "wait:2",
                            "vemra_signin_forget"])
        self.answer("loaded", timeout=60)
        self.assertEqual(self.answer("vemra_signin_state"), {"ok": {"signed_in": False}})
        self.assertEqual(self.answer("vemra_signin_mint"), {"ok": True})
        self.assertEqual(self.stored()["user_id"], "user-7")
        self.assertEqual(self.stored()["refresh_token"], REFRESH)
        ticket_request = self.platform_calls("/api/sso/ticket")[-1]
        self.assertEqual(ticket_request.header("authorization"), "Bearer  access-1 ")
        self.go(1)
        self.assertEqual(self.answer("vemra_signin_state"), {"ok": {"signed_in": True}})
        self.assertEqual(self.answer("vemra_signin_share"), {"ok": True})
        self.assertEqual(self.stored()["user_id"], "user-7")
        self.assertEqual(len(self.platform_calls("/api/sso/client-session")), 2)
        self.go(2)
        self.assertEqual(self.answer("vemra_signin_forget"), {"ok": True})
        self.assertIsNone(self.stored())
        self.assertEqual(len(self.platform_calls("/api/auth/logout")), 1)
        log = shell.wait_stderr("[vemra-signin] forget: record removed\n", 10)
        for line in ("mint: shared record written", "adopt: shared record written"):
            self.assertIn("[vemra-signin] " + line + "\n", log)
        self.assertNotIn("Bearer", log)
        self.assertNotIn(REFRESH, log)

    def test_switch_values(self):
        cases = [("0", False), (" 0\n", False), ("\t0 ", False),
                 ("00", True), ("false", True), ("", True)]
        for value, on in cases:
            with self.subTest(value=value):
                self.store("user-1")
                self.rig.platform.reset()
                shell = self.start(["vemra_signin_state", "vemra_signin_mint",
                                    "vemra_signin_share", "vemra_signin_forget"], switch=value)
                self.answer("loaded", timeout=60)
                self.assertEqual(self.answer("vemra_signin_state"), {"ok": {"signed_in": on}})
                self.assertEqual(self.answer("vemra_signin_mint"), {"ok": on})
                self.assertEqual(self.answer("vemra_signin_share"), {"ok": on})
                self.assertEqual(self.answer("vemra_signin_forget"), {"ok": on})
                if on:
                    self.assertIsNone(self.stored())
                else:
                    self.assertEqual(self.stored()["user_id"], "user-1")
                    self.assertEqual(self.platform_calls("/api/sso/ticket"), [])
                    self.assertEqual(self.platform_calls("/api/sso/client-session"), [])
                    self.assertEqual(self.platform_calls("/api/auth/logout"), [])
                shell.stop()
                self.rig.run(["secret-tool", "clear", "service", self.service,
                              "username", "shared", "target", "default"])

    def test_forget_here_returns_to_the_builtin_start_address_and_clears_cookies(self):
        s = self.rig.settings
        self.store("user-1")
        # Started on a command-line address of the app host; forget_here must not go back there.
        address = f"https://{s.app_host}{s.builtin_path}?steps=cookie,vemra_signin_forget_here"
        shell = self.start([], args=[address])
        first = self.answer("loaded", timeout=60)
        self.assertEqual(first["href"], address)
        second = self.answer("loaded", timeout=30)
        # The answer races with the navigation it asked for: the page sees true when it arrives
        # before the page is replaced, else the call ends with the page. The job's own line
        # shows what it answered.
        for report in self.rig.platform.reports("vemra_signin_forget_here"):
            self.assertIn(report.data, [{"ok": True}, {"err": "TypeError: Load failed"}])
        self.assertIn("[vemra-signin] forget: record removed\n", shell.stderr())
        self.assertEqual(second["href"], s.builtin_start_address)
        self.assertEqual(second["cookie"], "")
        self.assertIsNone(self.stored())
        # The watcher has seen this sign-out: no second clearing or reload.
        time.sleep(4)
        self.assertEqual(len(self.rig.platform.reports("loaded")), 2)
        self.assertEqual(shell.stderr().count("forget: this app clears its cookies now"), 1)

    def test_forget_here_with_the_switch_off_still_clears_and_goes_back(self):
        s = self.rig.settings
        self.store("user-1")
        shell = self.start(["cookie", "vemra_signin_forget_here"], switch="0")
        self.answer("loaded", timeout=60)
        second = self.answer("loaded", timeout=30)
        for report in self.rig.platform.reports("vemra_signin_forget_here"):
            self.assertIn(report.data, [{"ok": False}, {"err": "TypeError: Load failed"}])
        self.assertEqual(second["href"], s.builtin_start_address)
        self.assertEqual(second["cookie"], "")
        # No job ran: the record and the platform are untouched.
        self.assertEqual(self.stored()["user_id"], "user-1")
        self.assertEqual(self.platform_calls("/api/auth/logout"), [])
        self.assertEqual(shell.stderr().count("forget: this app clears its cookies now"), 1)
        self.assertNotIn("forget: record removed", shell.stderr())

    def test_forget_here_that_is_busy_leaves_the_window_alone(self):
        self.store("user-1")
        os.makedirs(self.signin_dir, mode=0o700, exist_ok=True)
        lock = os.path.join(self.signin_dir, "device.lock")
        with open(lock, "w") as f:
            f.write("other application\n")
        shell = self.start(["cookie", "vemra_signin_forget_here"])
        self.answer("loaded", timeout=60)
        self.assertEqual(self.answer("vemra_signin_forget_here", timeout=20), {"err": "busy"})
        time.sleep(2)
        self.assertEqual(len(self.rig.platform.reports("loaded")), 1)
        self.assertEqual(self.stored()["user_id"], "user-1")
        self.assertTrue(os.path.exists(lock))
        self.assertIn("[vemra-signin] forget: busy\n", shell.stderr())
        self.assertNotIn("clears its cookies", shell.stderr())

    def test_only_forget_is_answered_off_the_panels_own_page(self):
        s = self.rig.settings
        self.store("user-1")
        other = f"https://{s.other_host}/page?steps=vemra_signin_state,vemra_signin_mint," \
                "vemra_signin_share,vemra_signin_forget_here,vemra_signin_forget"
        address = f"https://{s.app_host}{s.builtin_path}?goto=" + urllib.parse.quote(other, safe="")
        self.start([], args=[address])
        self.answer("loaded", timeout=60)
        self.assertEqual(self.answer("loaded", timeout=30)["href"], other)
        self.assert_only_forget_is_answered(in_main_window=True)

    def test_a_secondary_window_can_only_sign_out_everywhere(self):
        self.store("user-1")
        self.start(["open:refusals"])
        self.answer("loaded", timeout=60)
        self.assertEqual(self.answer("open"), {"ok": None})
        self.assertIn("who=peer", self.answer("loaded", timeout=60)["href"])
        self.assert_only_forget_is_answered()
        self.assertEqual(len(self.platform_calls("/api/auth/logout")), 1)

    def test_concurrent_calls_from_two_windows_and_sign_out_processes(self):
        s = self.rig.settings
        self.store("user-1")
        address = f"https://{s.app_host}{s.builtin_path}?steps=open,wait:1,burst:25"
        shell = self.start([], args=[address])
        self.answer("loaded", timeout=60)
        self.assertEqual(self.answer("open"), {"ok": None})
        self.answer("loaded", timeout=60)  # the peer window
        env = {"VEMRA_SIGNIN_DIR": self.signin_dir}
        modes = [self.rig.start_shell(args=["--vemra-signout"], env=env, name=f"signout-{i}")
                 for i in range(3)]
        self.go(1)
        main = self.answer("burst-main", timeout=120)
        peer = self.answer("burst-peer", timeout=120)
        self.assertEqual(len(main), 25)
        self.assertEqual(len(peer), 25)
        # Every call ran its job once: one log line each.
        expected = {"mint: ": 9, "adopt: ": 8, "forget: ": 8 + 25}
        deadline = time.time() + 60
        while time.time() < deadline:
            lines = shell.stderr().splitlines()
            counts = {prefix: sum(1 for line in lines
                                  if line.startswith("[vemra-signin] " + prefix)
                                  and "clears its cookies" not in line)
                      for prefix in expected}
            if counts == expected:
                break
            time.sleep(0.2)
        self.assertEqual(counts, expected)
        # The other processes' sign-outs (and this one's forget) make the watcher reload the
        # main window, which ends the page's calls still in flight there.
        reloaded = [{"err": "TypeError: Load failed"}]
        for who, answers in (("main", main), ("peer", peer)):
            for kind, answer in answers:
                allowed = [{"ok": True}, {"err": "busy"}]
                if kind == "vemra_signin_forget":
                    allowed.append({"ok": False})
                if who == "main":
                    allowed += reloaded
                self.assertIn(answer, allowed, f"{who} {kind}")
        for mode in modes:
            self.assertIn(mode.wait(60), (0, 2))
        self.assertFalse(os.path.exists(os.path.join(self.signin_dir, "device.lock")))
        record = self.stored()
        self.assertIn(record and record["user_id"], (None, "user-7"))
        self.assertTrue(shell.alive())

if __name__ == "__main__":
    rig.main()

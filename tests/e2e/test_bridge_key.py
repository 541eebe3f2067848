"""The invoke key stays out of reach of the page it is given to: traps a page sets on
Object.prototype (setters on header names, getters on the members fetch reads from its
options) and builtins it replaces after load (Promise.prototype.then, JSON, fetch, ...)
never see it, and the page's calls still get their right answers. Uses bridge_probe."""

import json
import re

import rig

KEY_PATH = "/bridge/key.html"

# Runs each way of reaching the key in turn, records every value its traps see and
# reports them with the answers under "key-traps". Everything it uses is taken before
# the first trap is set.
KEY_PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const api = window.__VEMRA_SHELL__;
  const apply = Reflect.apply;
  const define = Object.defineProperty;
  const ownNames = Object.getOwnPropertyNames;
  const ownSymbols = Object.getOwnPropertySymbols;
  const ownDescriptor = Object.getOwnPropertyDescriptor;
  const functionText = Function.prototype.toString;
  const toText = String;
  const objectProto = Object.prototype;

  // What a trap saw: strings as they are, functions as their source, objects as their
  // own members two levels down (read through descriptors, so no getter runs).
  function describe(value, depth) {
    if (typeof value === "string") return value;
    if (typeof value === "function") return "function " + apply(functionText, value, []);
    if (value === null || typeof value !== "object") return toText(value);
    if (value === window) return "window";
    if (depth > 2) return "...";
    const members = [];
    const names = [...ownNames(value), ...ownSymbols(value)];
    for (let i = 0; i < names.length; i++) {
      const d = ownDescriptor(value, names[i]);
      members.push([toText(names[i]), "value" in d ? describe(d.value, depth + 1) : "accessor"]);
    }
    return members;
  }
  const seen = [];
  function keep(trap, self, args) {
    const entry = [trap, describe(self, 0)];
    for (let i = 0; i < args.length; i++) entry.push(describe(args[i], 0));
    seen.push(entry);
  }
  async function call(cmd, args) {
    try {
      return { ok: await api.core.invoke(cmd, args) };
    } catch (error) {
      return { err: typeof error === "string" ? error : "thrown " + error };
    }
  }
  const answers = {};

  // Setters on Object.prototype for the header names and the options fetch is given.
  const setterNames = ["Vemra-Invoke-Key", "Content-Type", "headers", "method", "body"];
  for (const name of setterNames) {
    define(objectProto, name, { configurable: true, set(v) { keep("set " + name, this, [v]); } });
  }
  answers.setters = await call("plugin:app|version", {});
  for (const name of setterNames) delete objectProto[name];

  // Getters on Object.prototype for every member fetch may look up on its options and
  // on a headers record.
  const getterNames = ["body", "cache", "credentials", "duplex", "headers", "integrity",
                       "keepalive", "method", "mode", "priority", "redirect", "referrer",
                       "referrerPolicy", "signal", "window", Symbol.iterator];
  for (const name of getterNames) {
    define(objectProto, name, { configurable: true, get() {
      keep("get " + toText(name), this, []);
      return undefined;
    } });
  }
  answers.getters = await call("plugin:app|version", {});
  for (const name of getterNames) delete objectProto[name];

  // Builtins replaced after load by recording wrappers that still do their work.
  const replaced = [
    [Promise.prototype, "then"], [JSON, "stringify"], [JSON, "parse"], [window, "fetch"],
    [Function.prototype, "call"], [Function.prototype, "apply"], [Function.prototype, "bind"],
    [Reflect, "apply"], [Object, "create"], [Object, "freeze"], [Object, "keys"],
    [Response.prototype, "text"], [window, "String"], [window, "encodeURIComponent"],
  ];
  const originals = replaced.map(([owner, name]) => ownDescriptor(owner, name));
  const used = {};
  replaced.forEach(([owner, name], n) => {
    const original = originals[n].value;
    used[name] = 0;
    define(owner, name, { configurable: true, writable: true, value: function (...args) {
      used[name] += 1;
      keep("replaced " + name, this, args);
      return new.target ? new original(...args) : apply(original, this, args);
    } });
  });
  define(Uint8Array, Symbol.hasInstance, { configurable: true, value(v) {
    keep("Uint8Array hasInstance", this, [v]);
    return false;
  } });
  // No Promise.race: it would call the replaced then itself.
  let listening;
  const pinged = new Promise((resolve) => {
    listening = api.event.listen("bridge-key/ping", (e) => resolve(e.payload));
    setTimeout(() => resolve("timed out"), 8000);
  });
  answers.listen = typeof (await listening);
  answers.version = await call("plugin:app|version", {});
  answers.refused = await call("plugin:window|close", {});
  answers.bytes = await call("plugin:path|normalize", new Uint8Array([1, 2]));
  answers.emit = await call("plugin:event|emit", { event: "bridge-key/ping", payload: { n: 7 } });
  answers.ping = await pinged;
  delete Uint8Array[Symbol.hasInstance];
  replaced.forEach(([owner, name], n) => define(owner, name, originals[n]));

  rigReportSync("key-traps", { answers, used, seen });
})();
</script>
"""

HEX_KEY = re.compile(r"[0-9a-f]{64}")


class BridgeKey(rig.ProbeTestCase):
    def test_traps_and_replaced_builtins_never_see_the_key(self):
        app = self.rig.settings.app_host
        self.rig.platform.route(KEY_PATH, KEY_PAGE)
        probe = self.rig.start_shell(args=[f"main=https://{app}{KEY_PATH}"],
                                     binary=self.probe_path, name="probe")
        r = self.rig.wait_report("key-traps", timeout=90).data

        leaks = [entry for entry in r["seen"] if HEX_KEY.search(json.dumps(entry))]
        self.assertEqual(leaks, [])
        version = {"ok": "1.0.0"}
        self.assertEqual(r["answers"], {
            "setters": version,
            "getters": version,
            "listen": "function",
            "version": version,
            "refused": {"err": "Command plugin:window|close not allowed by ACL"},
            "bytes": {"err": "invalid args `path` for command `normalize`: command normalize "
                             "expected a value for key path but the IPC call used a bytes payload"},
            "emit": {"ok": None},
            "ping": {"n": 7},
        })
        # The page API uses none of the builtins the page replaced.
        self.assertEqual({name: n for name, n in r["used"].items() if n}, {}, r["seen"])
        self.assertTrue(probe.alive(), probe.stderr())


if __name__ == "__main__":
    rig.main()

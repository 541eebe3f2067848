// Tests of page-api.js in a bare script context with a recording fetch: node --test
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const KEY = "ab".repeat(32);
const SOURCE = fs
  .readFileSync(path.join(__dirname, "page-api.js"), "utf8")
  .replace("@VEMRA_INVOKE_KEY@", KEY);

class FakeResponse {
  constructor(text) {
    this.body = text;
  }
  text() {
    return Promise.resolve(this.body);
  }
}

// A page context whose fetch records its calls and answers with `answer(url, init)`.
function makePage(answer) {
  const calls = [];
  const context = {
    console,
    Response: FakeResponse,
    fetch(url, init) {
      calls.push({ url, init });
      return Promise.resolve().then(() => new FakeResponse(answer(url, init)));
    },
  };
  context.window = context;
  vm.createContext(context);
  vm.runInContext(SOURCE, context);
  return { page: context, calls };
}

test("invoke posts the command, its key and a JSON body, and resolves with ok", async () => {
  const { page, calls } = makePage(() => '{"ok":"1.0.0"}');
  assert.equal(await page.__VEMRA_SHELL__.core.invoke("plugin:app|version", { a: 1 }), "1.0.0");
  assert.equal(calls.length, 1);
  const { url, init } = calls[0];
  assert.equal(url, "vemra-ipc://localhost/plugin%3Aapp%7Cversion");
  assert.equal(init.method, "POST");
  assert.equal(init.headers["Content-Type"], "application/json");
  assert.equal(init.headers["Vemra-Invoke-Key"], KEY);
  assert.equal(init.body, '{"a":1}');
});

test("invoke without arguments sends an empty object", async () => {
  const { page, calls } = makePage(() => '{"ok":null}');
  assert.equal(await page.__VEMRA_SHELL__.core.invoke("tts_stop"), null);
  assert.equal(calls[0].init.body, "{}");
});

test("byte arguments travel raw as octet-stream", async () => {
  const { page, calls } = makePage(() => '{"ok":3}');
  const bytes = vm.runInContext("new Uint8Array([1, 2, 3])", page);
  await page.__VEMRA_SHELL__.core.invoke("x", bytes);
  assert.equal(calls[0].init.headers["Content-Type"], "application/octet-stream");
  assert.equal(calls[0].init.body, bytes);
});

test("errors reject with a string", async (t) => {
  const cases = [
    ["an error answer", () => '{"err":"Command x not allowed by ACL"}', "Command x not allowed by ACL"],
    ["an unreadable answer", () => "not json", /^SyntaxError/],
    [
      "a failed fetch",
      () => {
        throw new TypeError("Load failed");
      },
      "TypeError: Load failed",
    ],
  ];
  for (const [name, answer, expected] of cases) {
    await t.test(name, async () => {
      const { page } = makePage(answer);
      const error = await page.__VEMRA_SHELL__.core.invoke("x", {}).then(
        () => assert.fail("resolved"),
        (e) => e
      );
      assert.equal(typeof error, "string");
      if (expected instanceof RegExp) assert.match(error, expected);
      else assert.equal(error, expected);
    });
  }
});

test("arguments that cannot be written as JSON reject instead of throwing", async () => {
  const { page } = makePage(() => '{"ok":null}');
  const cyclic = {};
  cyclic.self = cyclic;
  const error = await page.__VEMRA_SHELL__.core.invoke("x", cyclic).then(
    () => assert.fail("resolved"),
    (e) => e
  );
  assert.equal(typeof error, "string");
});

test("the global cannot be replaced, changed or deleted, and the key is on no global", () => {
  const { page } = makePage(() => '{"ok":null}');
  const api = page.__VEMRA_SHELL__;
  vm.runInContext(
    "try { window.__VEMRA_SHELL__ = 1; } catch (_) {}" +
      "try { delete window.__VEMRA_SHELL__; } catch (_) {}" +
      "try { window.__VEMRA_SHELL__.core.invoke = null; } catch (_) {}",
    page
  );
  assert.equal(page.__VEMRA_SHELL__, api);
  assert.equal(typeof api.core.invoke, "function");
  const descriptor = Object.getOwnPropertyDescriptor(page, "__VEMRA_SHELL__");
  assert.equal(descriptor.writable, false);
  assert.equal(descriptor.configurable, false);
  const visible = JSON.stringify(Object.getOwnPropertyNames(page).map((n) => String(page[n])));
  assert.ok(!visible.includes(KEY));
  assert.ok(!api.core.invoke.toString().includes(KEY));
});

test("a second run of the script leaves the first API in place", () => {
  const { page } = makePage(() => '{"ok":null}');
  const api = page.__VEMRA_SHELL__;
  vm.runInContext(SOURCE.replace(KEY, "cd".repeat(32)), page);
  assert.equal(page.__VEMRA_SHELL__, api);
});

test("a page that replaces fetch later does not see the calls", async () => {
  const { page, calls } = makePage(() => '{"ok":1}');
  let seen = 0;
  page.fetch = () => {
    seen += 1;
    return Promise.reject(new Error("replaced"));
  };
  assert.equal(await page.__VEMRA_SHELL__.core.invoke("x", {}), 1);
  assert.equal(seen, 0);
  assert.equal(calls.length, 1);
});

test("listen registers, dispatch reaches the handler, unlisten removes it", async () => {
  const { page, calls } = makePage(() => '{"ok":1}');
  const events = [];
  const unlisten = await page.__VEMRA_SHELL__.event.listen("vemra://update-progress", (e) =>
    events.push(e)
  );
  assert.equal(calls[0].url, "vemra-ipc://localhost/plugin%3Aevent%7Clisten");
  assert.deepEqual(JSON.parse(calls[0].init.body), { event: "vemra://update-progress", handler: 1 });

  page.__VEMRA_SHELL__.event.dispatch({ event: "vemra://update-progress", payload: { p: 5 } });
  page.__VEMRA_SHELL__.event.dispatch({ event: "other", payload: 1 });
  assert.deepEqual(JSON.parse(JSON.stringify(events)), [
    { event: "vemra://update-progress", id: 1, payload: { p: 5 } },
  ]);

  await unlisten();
  assert.deepEqual(JSON.parse(calls[1].init.body), { event: "vemra://update-progress", eventId: 1 });
  page.__VEMRA_SHELL__.event.dispatch({ event: "vemra://update-progress", payload: 6 });
  assert.equal(events.length, 1);
});

test("a refused listen leaves no handler behind; a throwing handler does not stop others", async () => {
  let refuse = true;
  const { page } = makePage(() => (refuse ? '{"err":"no"}' : '{"ok":1}'));
  const seen = [];
  await assert.rejects(page.__VEMRA_SHELL__.event.listen("e", () => seen.push("refused")));
  refuse = false;
  page.console = { error() {} };
  await page.__VEMRA_SHELL__.event.listen("e", () => {
    throw new Error("handler");
  });
  await page.__VEMRA_SHELL__.event.listen("e", () => seen.push("second"));
  page.__VEMRA_SHELL__.event.dispatch({ event: "e", payload: null });
  assert.deepEqual(seen, ["second"]);
});

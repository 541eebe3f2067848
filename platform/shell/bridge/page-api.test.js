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

// A page context whose fetch records its calls and answers with `answer(url, init)`. The
// fake fetch and Response live in the page's own realm, as a browser's do, and take what
// they use before any test changes the page's builtins.
function makePage(answer, pageConsole = console) {
  const calls = [];
  const context = {
    console: pageConsole,
    answerCall(url, init) {
      calls.push({ url, init });
      return answer(url, init);
    },
  };
  context.window = context;
  vm.createContext(context);
  vm.runInContext(
    `(function () {
      const PromiseNative = Promise;
      const answerCall = window.answerCall;
      delete window.answerCall;
      class Response {
        constructor(text) { this.bodyText = text; }
        text() { const text = this.bodyText; return new PromiseNative((resolve) => resolve(text)); }
      }
      window.Response = Response;
      window.fetch = function (url, init) {
        return new PromiseNative((resolve, reject) => {
          try { resolve(new Response(answerCall(url, init))); } catch (error) { reject(error); }
        });
      };
    })();`,
    context
  );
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

test("arguments larger than the shell takes are refused without being sent", async () => {
  const { page, calls } = makePage(() => '{"ok":null}');
  const MIB = 1024 * 1024;
  const TOO_LARGE = "the command's arguments are larger than 64 MiB";
  const invoke = (args) =>
    page.__VEMRA_SHELL__.core.invoke("x", args).then(() => "sent", (e) => e);
  const inPage = (code) => vm.runInContext(code, page);
  const cases = [
    ["bytes at the limit", inPage(`new Uint8Array(${64 * MIB})`), "sent"],
    ["bytes past the limit", inPage(`new Uint8Array(${64 * MIB + 1})`), TOO_LARGE],
    ["a buffer past the limit", inPage(`new ArrayBuffer(${64 * MIB + 1})`), TOO_LARGE],
    ["text at the limit", "x".repeat(64 * MIB - 2), "sent"], // with its two quotes
    ["text past the limit", "x".repeat(64 * MIB - 1), TOO_LARGE],
    ["text past the limit in UTF-8 only", "\u00e9".repeat(32 * MIB), TOO_LARGE],
    ["four-byte characters at the limit", "\u{1F600}".repeat(16 * MIB - 1), "sent"],
  ];
  for (const [name, args, expected] of cases) {
    const before = calls.length;
    assert.equal(await invoke(args), expected, name);
    assert.equal(calls.length - before, expected === "sent" ? 1 : 0, name);
  }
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
  const quiet = { error() {} };
  const { page } = makePage(() => (refuse ? '{"err":"no"}' : '{"ok":1}'), quiet);
  const seen = [];
  await assert.rejects(page.__VEMRA_SHELL__.event.listen("e", () => seen.push("refused")));
  refuse = false;
  await page.__VEMRA_SHELL__.event.listen("e", () => {
    throw new Error("handler");
  });
  await page.__VEMRA_SHELL__.event.listen("e", () => seen.push("second"));
  page.__VEMRA_SHELL__.event.dispatch({ event: "e", payload: null });
  assert.deepEqual(seen, ["second"]);
});

// Runs `source` in the page and returns what its traps recorded (as JSON text) after one
// call; the page's `keep(value)` records a value.
async function trapsAfterCall(source, args = {}) {
  const { page, calls } = makePage(() => '{"ok":"1.0.0"}');
  vm.runInContext("var seen = []; function keep(value) { seen.push(value); }", page);
  vm.runInContext(source, page);
  const answer = await page.__VEMRA_SHELL__.core.invoke("plugin:app|version", args);
  return { answer, calls, seen: JSON.stringify(vm.runInContext("seen", page)) };
}

test("setters and getters on Object.prototype never see the key", async (t) => {
  const traps = [
    [
      "setters on the header names and options",
      `for (const name of ["Vemra-Invoke-Key", "Content-Type", "headers", "method", "body"])
         Object.defineProperty(Object.prototype, name,
           { configurable: true, set(v) { keep([name, v, this]); } });`,
    ],
    [
      "getters on the members fetch reads, reading this.headers",
      `for (const name of ["mode", "signal", "credentials", "headers", "cache", "window"])
         Object.defineProperty(Object.prototype, name, { configurable: true, get() {
           keep([name, Object.assign({}, this), this.headers && Object.assign({}, this.headers)]);
         } });
       Object.defineProperty(Object.prototype, Symbol.iterator,
         { configurable: true, get() { keep(["iterator", Object.assign({}, this)]); } });`,
    ],
  ];
  for (const [name, source] of traps) {
    await t.test(name, async () => {
      const { answer, calls, seen } = await trapsAfterCall(source);
      assert.equal(answer, "1.0.0");
      assert.ok(!seen.includes(KEY), seen);
      const { init } = calls[0];
      assert.equal(Object.getPrototypeOf(init), null);
      assert.equal(Object.getPrototypeOf(init.headers), null);
      assert.deepEqual(Object.keys(init).sort(), ["body", "headers", "method"]);
      assert.equal(init.headers["Vemra-Invoke-Key"], KEY);
    });
  }
});

// The calls run inside the page and are awaited there: an await in the page on one of its
// own promises does not look up then, while one from this (another) realm would.
test("builtins a page replaces after load are neither used nor handed the key", async () => {
  const { page, calls } = makePage(() => '{"ok":{"n":1}}');
  vm.runInContext(
    `var used = [];
     var done = false;
     const originalApply = Reflect.apply;
     for (const [owner, name] of [
       [Promise.prototype, "then"], [Promise, "reject"], [JSON, "stringify"], [JSON, "parse"],
       [window, "fetch"], [Function.prototype, "call"], [Function.prototype, "apply"],
       [Function.prototype, "bind"], [Reflect, "apply"], [Object, "create"], [Object, "keys"],
       [window.Response.prototype, "text"], [window, "String"], [window, "encodeURIComponent"],
       [window.console, "error"]]) {
       const original = owner[name];
       owner[name] = function (...args) {
         used.push(name);
         return new.target ? new original(...args) : originalApply(original, this, args);
       };
     }
     Object.defineProperty(Uint8Array, Symbol.hasInstance,
       { value() { used.push("hasInstance"); return false; } });
     (async function () {
       const api = window.__VEMRA_SHELL__;
       var answer = await api.core.invoke("x", { a: 1 });
       await api.core.invoke("x", new Uint8Array([1]));
       await api.core.invoke("x", new ArrayBuffer(2));
       var events = [];
       await api.event.listen("e", (e) => events.push(e.payload));
       api.event.dispatch({ event: "e", payload: 5 });
       done = { answer: answer.n, events: events.join() };
     })();`,
    page
  );
  while (!vm.runInContext("done", page)) await new Promise(setImmediate);
  assert.equal(vm.runInContext("used.join()", page), "");
  assert.deepEqual({ ...vm.runInContext("done", page) }, { answer: 1, events: "5" });
  const types = calls.map((c) => c.init.headers["Content-Type"]);
  assert.deepEqual(types, ["application/json", "application/octet-stream",
                           "application/octet-stream", "application/json"]);
  assert.ok(calls.every((c) => c.init.headers["Vemra-Invoke-Key"] === KEY));
});

test("byte arguments are told apart by what they are, not by what they claim", async () => {
  const { page, calls } = makePage(() => '{"ok":null}');
  const cases = [
    ["a Uint8Array", "new Uint8Array([1])", "application/octet-stream"],
    ["an ArrayBuffer", "new ArrayBuffer(1)", "application/octet-stream"],
    ["another typed array", "new Uint16Array([1])", "application/json"],
    [
      "an object that says it is a Uint8Array",
      "({ [Symbol.toStringTag]: 'Uint8Array', __proto__: Uint8Array.prototype })",
      "application/json",
    ],
  ];
  for (const [name, source, type] of cases) {
    await page.__VEMRA_SHELL__.core.invoke("x", vm.runInContext(source, page)).catch(() => {});
    assert.equal(calls.at(-1).init.headers["Content-Type"], type, name);
  }
});

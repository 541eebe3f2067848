// Tests of desktop-bridge.js in a small fake window: node --test
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const DOMAIN = "vemra.ir";
const OWN_ORIGIN = "https://app.vemra.ir";
const SOURCE = fs
  .readFileSync(path.join(__dirname, "..", "..", "..", "scripts", "desktop-bridge.js"), "utf8")
  .replaceAll("@VEMRA_PLATFORM_DOMAIN@", DOMAIN);

// A copy in this realm, as a message between windows would be.
function plain(value) {
  return JSON.parse(JSON.stringify(value));
}

// A window with the builtins the bridge takes at document start: a MessageEvent whose
// members are getters, addEventListener and postMessage that record, and a page API whose
// invoke records its calls and answers with `answer(cmd)` (a value, a promise, or a
// throw). A fresh `answer` can be set on the returned object.
function makePage({ origin = OWN_ORIGIN, answer = () => Promise.resolve(true) } = {}) {
  const page = { invokes: [], posted: [], listeners: [], answer };
  page.invoked = (cmd, args) => page.invokes.push([cmd, plain(args)]);
  const context = {
    URL,
    location: { origin },
    record: page,
    addEventListener(type, listener) {
      page.listeners.push({ type, listener });
    },
    postMessage(message, targetOrigin) {
      page.posted.push({ to: "window", message: plain(message), targetOrigin });
    },
  };
  context.window = context;
  vm.createContext(context);
  vm.runInContext(
    `(function () {
      const record = window.record;
      delete window.record;
      window.MessageEvent = class MessageEvent {
        #data; #origin; #source;
        constructor(type, init) { this.#data = init.data; this.#origin = init.origin;
                                  this.#source = init.source === undefined ? null : init.source; }
        get data() { return this.#data; }
        get origin() { return this.#origin; }
        get source() { return this.#source; }
      };
      window.__VEMRA_SHELL__ = { core: { invoke(cmd, args) {
        record.invoked(cmd, args);
        return record.answer(cmd, args);
      } } };
    })();`,
    context
  );
  vm.runInContext(SOURCE, context);
  page.window = context;
  page.run = (source) => vm.runInContext(source, context);
  // Delivers a message event as the browser would, to every "message" listener.
  page.send = (data, { origin = OWN_ORIGIN, source } = {}) => {
    const event = new context.MessageEvent("message", { data, origin, source });
    for (const { type, listener } of page.listeners) {
      if (type === "message") listener(event);
    }
  };
  page.commands = () => page.invokes.map(([cmd]) => cmd);
  return page;
}

// Lets every pending promise callback run.
async function settle() {
  for (let i = 0; i < 5; i++) await new Promise(setImmediate);
}

function frame(name, sink) {
  return {
    postMessage(message, targetOrigin) {
      sink.push({ to: name, message: plain(message), targetOrigin });
    },
  };
}

const PING = { type: "vemra.tts.ping" };
const PONG = { type: "vemra.tts.pong" };

test("installation marks the page and listens once; a second run does nothing", async () => {
  const page = makePage();
  assert.equal(page.window.__VEMRA_DESKTOP__, true);
  assert.equal(page.window.__VEMRA_DESKTOP_BRIDGE_INSTALLED__, true);
  assert.equal(page.listeners.length, 1);
  assert.equal(page.listeners[0].type, "message");
  assert.deepEqual(page.invokes, [], "no probe at installation");

  page.send(PING);
  await settle();
  page.run(SOURCE);
  assert.equal(page.listeners.length, 1);
  page.send(PING);
  await settle();
  assert.deepEqual(page.commands(), ["tts_available"], "the probe state was kept");
  assert.equal(page.posted.length, 2);
});

test("senders are trusted by origin", async (t) => {
  const cases = [
    [OWN_ORIGIN, true],
    ["https://vemra.ir", true],
    ["https://kifo.vemra.ir", true],
    ["https://x.y.vemra.ir:8443", true],
    ["http://x.vemra.ir", true],
    ["http://localhost:5173", true],
    ["https://localhost", true],
    ["http://127.0.0.1:8080", true],
    ["https://evilvemra.ir", false],
    ["https://vemra.ir.evil.example", false],
    ["https://evil.example", false],
    ["https://127.0.0.2", false],
    ["https://localhost.evil.example", false],
    ["null", false],
    ["", false],
    ["not a url", false],
  ];
  for (const [origin, trusted] of cases) {
    await t.test(origin || "(empty)", async () => {
      const page = makePage();
      const sink = [];
      page.send(PING, { origin, source: frame("sender", sink) });
      await settle();
      page.send({ type: "vemra.tts.speak", text: "salam" }, { origin });
      await settle();
      if (trusted) {
        assert.deepEqual(sink, [{ to: "sender", message: PONG, targetOrigin: origin }]);
        assert.deepEqual(page.commands(), ["tts_available", "tts_speak"]);
      } else {
        assert.deepEqual(sink, []);
        assert.deepEqual(page.invokes, []);
      }
    });
  }
});

test("a page with an opaque origin answers its own null-origin ping to any origin", async () => {
  const page = makePage({ origin: "null" });
  page.send(PING, { origin: "null" });
  await settle();
  assert.deepEqual(page.posted, [{ to: "window", message: PONG, targetOrigin: "*" }]);
});

test("speak texts are cut to 400 UTF-16 code units, then trimmed", async (t) => {
  const letters = (n) => "a".repeat(n);
  const cases = [
    ["a short text", "  salam  ", "salam"],
    ["500 letters", letters(500), letters(400)],
    ["398 letters, five spaces, more letters", letters(398) + "     " + "bbb", letters(398)],
    ["Persian text", "سلام دنیا", "سلام دنیا"],
    ["a pair split by the cut", letters(399) + "😀", letters(399)],
    ["a pair just inside", letters(398) + "😀x", letters(398) + "😀"],
    ["spaces only", "   \t\n ", null],
    ["no-break and ideographic spaces", "\u00a0\u3000\u2028", null],
    ["400 spaces before words", " ".repeat(400) + "words", null],
    ["empty", "", null],
    ["a number", 5, null],
    ["an object", { toString: () => "x" }, null],
    ["missing", undefined, null],
  ];
  for (const [name, text, sent] of cases) {
    await t.test(name, async () => {
      const page = makePage();
      page.send({ type: "vemra.tts.speak", text });
      await settle();
      if (sent === null) {
        assert.deepEqual(page.invokes, []);
      } else {
        assert.deepEqual(page.invokes, [
          ["tts_available", {}],
          ["tts_speak", { text: sent, lang: "fa-IR", rate: 1 }],
        ]);
      }
    });
  }
});

test("language and rate defaults", async (t) => {
  const cases = [
    [{}, "fa-IR", 1],
    [{ lang: "en-US" }, "en-US", 1],
    [{ lang: "" }, "", 1],
    [{ lang: null }, "fa-IR", 1],
    [{ lang: 7 }, "fa-IR", 1],
    [{ rate: 2 }, "fa-IR", 2],
    [{ rate: 0.5 }, "fa-IR", 0.5],
    [{ rate: 0.01 }, "fa-IR", 0.01],
    [{ rate: 0 }, "fa-IR", 1],
    [{ rate: -1 }, "fa-IR", 1],
    [{ rate: 2.5 }, "fa-IR", 1],
    [{ rate: NaN }, "fa-IR", 1],
    [{ rate: Infinity }, "fa-IR", 1],
    [{ rate: "1.5" }, "fa-IR", 1],
    [{ rate: null }, "fa-IR", 1],
  ];
  for (const [fields, lang, rate] of cases) {
    await t.test(JSON.stringify(fields) + (Number.isNaN(fields.rate) ? " NaN" : ""), async () => {
      const page = makePage();
      page.send({ type: "vemra.tts.speak", text: "x", ...fields });
      await settle();
      assert.deepEqual(page.invokes.at(-1), ["tts_speak", { text: "x", lang, rate }]);
    });
  }
});

test("the probe runs once; what arrives while it runs gets no service", async () => {
  let finish;
  const page = makePage({
    answer: (cmd) => (cmd === "tts_available" ? new Promise((r) => (finish = r)) : null),
  });
  page.send(PING);
  page.send({ type: "vemra.tts.speak", text: "dropped" });
  page.send({ type: "vemra.tts.stop" });
  page.send(PING);
  await settle();
  assert.deepEqual(page.commands(), ["tts_available"]);
  assert.deepEqual(page.posted, []);

  finish(true);
  await settle();
  assert.equal(page.posted.length, 1, "only the first ping is answered");
  page.send({ type: "vemra.tts.speak", text: "served" });
  page.send({ type: "vemra.tts.stop" });
  page.send(PING);
  await settle();
  // The stop goes at once, the speak after its probe answer.
  assert.deepEqual(page.commands(), ["tts_available", "tts_stop", "tts_speak"]);
  assert.deepEqual(page.invokes[1], ["tts_stop", {}]);
  assert.equal(page.posted.length, 2);
});

test("a stop is forwarded only after a finished positive probe, and starts none", async () => {
  const page = makePage();
  page.send({ type: "vemra.tts.stop" });
  await settle();
  assert.deepEqual(page.invokes, []);
  page.send(PING);
  await settle();
  page.send({ type: "vemra.tts.stop" });
  await settle();
  assert.deepEqual(page.commands(), ["tts_available", "tts_stop"]);
});

test("without native speech nothing is spoken or answered, and the probe is not repeated", async (t) => {
  const cases = [
    ["an answer of false", () => Promise.resolve(false)],
    ["an answer of 0", () => Promise.resolve(0)],
    ["a refused command", () => Promise.reject("Command tts_available not allowed by ACL")],
    ["an answer that is not a promise", () => true],
    ["an invoke that throws", () => {
      throw new Error("invoke");
    }],
    ["a thenable whose then throws", () => ({
      then() {
        throw new Error("then");
      },
    })],
  ];
  for (const [name, answer] of cases) {
    await t.test(name, async () => {
      const page = makePage({ answer });
      page.send(PING);
      await settle();
      page.send({ type: "vemra.tts.speak", text: "salam" });
      page.send({ type: "vemra.tts.stop" });
      page.send(PING);
      await settle();
      assert.deepEqual(page.commands(), ["tts_available"]);
      assert.deepEqual(page.posted, []);
    });
  }

  await t.test("a missing page API", async () => {
    const page = makePage();
    page.run("delete window.__VEMRA_SHELL__;");
    page.send(PING);
    await settle();
    page.run("window.__VEMRA_SHELL__ = { core: { invoke() { return Promise.resolve(true); } } };");
    page.send(PING);
    await settle();
    assert.deepEqual(page.posted, []);
  });
});

test("the page API is looked up at every call", async () => {
  const page = makePage();
  page.send(PING);
  await settle();
  const later = [];
  page.window.__VEMRA_SHELL__ = {
    core: {
      invoke(cmd) {
        later.push(cmd);
      },
    },
  };
  page.send({ type: "vemra.tts.speak", text: "salam" });
  await settle();
  assert.deepEqual(later, ["tts_speak"]);
});

test("speak and stop answers are not observed, failures included", async () => {
  const page = makePage({
    answer: (cmd) => (cmd === "tts_available" ? Promise.resolve(true) : Promise.reject("no tts backend")),
  });
  page.send({ type: "vemra.tts.speak", text: "salam" });
  page.send({ type: "vemra.tts.stop" });
  await settle();
  assert.deepEqual(page.posted, []);
});

test("a pong goes to the sender, or to the page's own window without one", async () => {
  const page = makePage();
  const sink = [];
  page.send(PING, { origin: "https://x.vemra.ir", source: frame("frame", sink) });
  await settle();
  page.send(PING);
  page.send(PING, { source: page.window });
  await settle();
  assert.deepEqual(sink, [{ to: "frame", message: PONG, targetOrigin: "https://x.vemra.ir" }]);
  assert.deepEqual(page.posted, [
    { to: "window", message: PONG, targetOrigin: OWN_ORIGIN },
    { to: "window", message: PONG, targetOrigin: OWN_ORIGIN },
  ]);

  const gone = {
    postMessage() {
      throw new Error("the frame is gone");
    },
  };
  page.send(PING, { source: gone });
  await settle();
});

test("messages of any other shape are ignored without a throw", async () => {
  const page = makePage();
  const cyclic = { type: "vemra.tts.speak" };
  cyclic.text = cyclic;
  const throwing = {
    get type() {
      throw new Error("getter");
    },
  };
  const shapes = [
    undefined, null, 0, 1, "", "vemra.tts.ping", true, Symbol("s"), [], [PING], {},
    { type: 5 }, { type: null }, { type: ["vemra.tts.ping"] }, { type: "vemra.tts.PING" },
    { type: "vemra.tts.pong" }, { type: "vemra.tts." }, { type: "vemra.ttsping" },
    { type: "other.vemra.tts.ping" }, { type: " vemra.tts.ping" }, cyclic, throwing,
    new Proxy({}, { get() { throw new Error("proxy"); } }),
  ];
  for (const data of shapes) page.send(data);
  page.send({ type: "vemra.tts.speak", text: "x".repeat(1 << 22) });
  // A page event that is no MessageEvent at all.
  for (const { listener } of page.listeners) {
    listener({ data: PING, origin: OWN_ORIGIN });
    listener(null);
  }
  await settle();
  assert.deepEqual(page.commands(), ["tts_available", "tts_speak"]);
  assert.equal(page.invokes[1][1].text.length, 400);
  assert.deepEqual(page.posted, []);
});

test("builtins a page replaces after load are not used", async () => {
  const page = makePage();
  page.run(`
    var used = [];
    var seen = [];
    const PromiseOriginal = Promise;
    const originalApply = Reflect.apply;
    // The page API took its builtins at document start too.
    window.__VEMRA_SHELL__ = { core: { invoke(cmd, args) {
      seen.push(cmd + " " + (Object.getPrototypeOf(args) === null) + " " + args.text);
      return new PromiseOriginal((resolve) => resolve(true));
    } } };
    for (const [owner, name] of [
      [Promise.prototype, "then"], [window, "Promise"], [JSON, "stringify"], [JSON, "parse"],
      [window, "postMessage"], [window, "URL"], [String.prototype, "slice"],
      [String.prototype, "trim"], [String.prototype, "startsWith"], [String.prototype, "endsWith"],
      [String.prototype, "charCodeAt"], [Function.prototype, "call"], [Function.prototype, "apply"],
      [Reflect, "apply"], [Object, "create"], [Object, "getOwnPropertyDescriptor"]]) {
      const original = owner[name];
      owner[name] = function (...args) {
        used.push(name);
        return new.target ? new original(...args) : originalApply(original, this, args);
      };
    }
    for (const name of ["data", "origin", "source"]) {
      Object.defineProperty(MessageEvent.prototype, name, { get() { used.push(name); } });
    }
  `);
  const sink = [];
  page.send(PING, { origin: "https://x.vemra.ir", source: frame("frame", sink) });
  await settle();
  page.send(PING);
  page.send({ type: "vemra.tts.speak", text: "  salam  " });
  await settle();
  assert.equal(page.run("used.join()"), "");
  assert.equal(page.run("seen.join('|')"), "tts_available true undefined|tts_speak true salam");
  assert.equal(sink.length, 1);
  assert.equal(page.posted.length, 1);
});

// Tests of scripts/launcher-guard.js in a bare script context with a fake location, document
// and session storage: node --test
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const SOURCE = fs.readFileSync(
  path.join(__dirname, "..", "..", "..", "scripts", "launcher-guard.js"),
  "utf8"
);

const HOST = "https://app.vemra.ir";
const START = HOST + "/app/orvane?standalone=1&sv=1.0.0.2";
const KEY = "vemra.scope.bounce";
const NO_START = Symbol("no start address");

// Session storage over a Map; `failing` makes it throw on the named operations.
function makeStorage(failing = []) {
  const items = new Map();
  return {
    items,
    getItem(key) {
      if (failing.includes("get")) throw new Error("storage refused");
      return items.has(key) ? items.get(key) : null;
    },
    setItem(key, value) {
      if (failing.includes("set")) throw new Error("quota");
      items.set(key, String(value));
    },
  };
}

// One page load: runs the guard in a fresh context and records the address replacements.
// `storage` is shared between loads (as a tab's session storage is), or "missing" for a page
// whose storage getter throws.
function load({
  href,
  start = START,
  referrer = "",
  top = true,
  storage = makeStorage(),
  clock = 1_000_000,
  replaceThrows = false,
  runs = 1,
}) {
  const replaced = [];
  const page = {
    URL,
    URLSearchParams,
    location: {
      href,
      replace(address) {
        replaced.push(address);
        if (replaceThrows) throw new Error("navigation blocked");
      },
    },
    document: { referrer },
  };
  page.window = page;
  page.self = page;
  page.top = top ? page : {};
  if (start !== NO_START) page.__QX_PANEL_URL = start;
  if (storage === "missing") {
    Object.defineProperty(page, "sessionStorage", {
      get() {
        throw new Error("SecurityError");
      },
    });
  } else {
    page.sessionStorage = storage;
  }
  vm.createContext(page);
  vm.runInContext(`Date.now = () => ${clock};`, page);
  for (let i = 0; i < runs; i++) vm.runInContext(SOURCE, page);
  return { page, replaced };
}

function scopeTarget(start, here, referrer = "") {
  return load({ href: "about:blank", start: NO_START }).page.__qxScopeTarget(start, here, referrer);
}

test("scopeTarget sends launcher entry pages of the start's origin back to the start", () => {
  const cases = [
    // here, referrer, expected
    [HOST + "/", "", START],
    [HOST, "", START],
    [HOST + "/index.html", "", START],
    [HOST + "/index.htm", "", START],
    [HOST + "/home", "", START],
    [HOST + "/?x=1#top", "", START],
    [HOST + "/?Next=1", "", START],
    [HOST + "/home/", "", ""],
    [HOST + "/homepage", "", ""],
    [HOST + "/index.html/x", "", ""],
    [HOST + "/INDEX.HTML", "", ""],
    // sign-in and hand-off addresses pass
    ...["auth", "next", "redirect", "share", "vemra_sso", "signin", "login", "ticket"].map(
      (name) => [HOST + "/?" + name + "=", "", ""]
    ),
    [HOST + "/?a=1&ticket=abc", "", ""],
    // the panel itself, and its sub-paths
    [HOST + "/app/orvane", "", ""],
    [HOST + "/app/orvane?standalone=1", HOST + "/", ""],
    [HOST + "/app/orvane/settings", HOST + "/", ""],
    // another panel: only when reached from a launcher entry page
    [HOST + "/app/orvaneplus", "", ""],
    [HOST + "/app/orvaneplus", HOST + "/", START],
    [HOST + "/app/other", HOST + "/home?x=1", START],
    [HOST + "/app/other", HOST + "/app/x", ""],
    [HOST + "/app/other", "https://kifo.vemra.ir/", ""],
    [HOST + "/app/other", HOST + ":8443/", ""],
    [HOST + "/app/other", "not an address", ""],
    [HOST + "/app/other?next=/", HOST + "/", ""],
    // other origins
    ["https://kifo.vemra.ir/", "", ""],
    [HOST + ":8443/", "", ""],
    ["http://app.vemra.ir/", "", ""],
    ["https://x.app.vemra.ir/", "", ""],
    // unparsable
    ["/", "", ""],
    ["", "", ""],
  ];
  for (const [here, referrer, expected] of cases) {
    assert.equal(scopeTarget(START, here, referrer), expected, `${here} from ${referrer}`);
  }
});

test("scopeTarget acts only for a start address under a panel path other than the browser", () => {
  const cases = [
    // start, here, expected
    [HOST + "/app/browser?x=1", HOST + "/", ""],
    [HOST + "/app/browser/tab", HOST + "/", ""],
    [HOST + "/app/browser2", HOST + "/", HOST + "/app/browser2"],
    [HOST + "/app/", HOST + "/", ""],
    [HOST + "/other", HOST + "/", ""],
    [HOST + "/", HOST + "/", ""],
    ["not an address", HOST + "/", ""],
    [HOST + ":8443/app/p", HOST + ":8443/", HOST + ":8443/app/p"],
    [HOST + ":443/app/p", HOST + "/", HOST + "/app/p"],
    ["HTTPS://APP.vemra.ir/app/p?q=1", HOST + "/index.html", HOST + "/app/p?q=1"],
    // a non-special address: its empty path is a launcher entry path
    ["vemra-x://h/app/p", "vemra-x://h", "vemra-x://h/app/p"],
  ];
  for (const [start, here, expected] of cases) {
    assert.equal(scopeTarget(start, here), expected, `${start} at ${here}`);
  }
});

test("the run replaces the top page and records the bounce", () => {
  const storage = makeStorage();
  const { page, replaced } = load({ href: HOST + "/", storage, clock: 5000 });
  assert.deepEqual(replaced, [START]);
  assert.equal(storage.items.get(KEY), '{"n":1,"t":5000}');
  assert.equal(page.__QX_SCOPE_GUARD__, true);
  assert.equal(typeof page.__qxScopeTarget, "function");

  const fromLauncher = load({ href: HOST + "/app/other", referrer: HOST + "/" });
  assert.deepEqual(fromLauncher.replaced, [START]);
});

test("pages the guard leaves alone", async (t) => {
  const cases = {
    "a frame on a launcher entry path": { href: HOST + "/", top: false },
    "no start address": { href: HOST + "/", start: NO_START },
    "an empty start address": { href: HOST + "/", start: "" },
    "a start address that is no text": { href: HOST + "/", start: 42 },
    "the panel itself": { href: START },
    "a second evaluation": { href: HOST + "/", runs: 2 },
  };
  for (const [name, options] of Object.entries(cases)) {
    await t.test(name, () => {
      const storage = makeStorage();
      const { page, replaced } = load({ ...options, storage });
      assert.equal(replaced.length, options.runs === 2 ? 1 : 0);
      assert.equal(storage.items.size, options.runs === 2 ? 1 : 0);
      assert.equal(page.__QX_SCOPE_GUARD__, true);
    });
  }
});

test("three bounces within 15 s, then none until 15 s have passed", () => {
  const storage = makeStorage();
  const land = (clock) => load({ href: HOST + "/", storage, clock }).replaced.length;
  assert.deepEqual([land(0), land(1000), land(2000), land(3000)], [1, 1, 1, 0]);
  assert.equal(storage.items.get(KEY), '{"n":3,"t":2000}');
  assert.equal(land(16999), 0);
  assert.equal(land(17000), 1);
  assert.equal(storage.items.get(KEY), '{"n":1,"t":17000}');
});

test("records are read leniently, but one that is not JSON switches to the fallback", () => {
  const cases = [
    // stored record, replacement, record afterwards
    ['{"n":2.7,"t":1000}', START, '{"n":3,"t":2000}'],
    ['{"n":"2","t":1000}', START, '{"n":1,"t":2000}'],
    ['{"n":5,"t":"1000"}', START, '{"n":1,"t":2000}'],
    ['{"t":1000}', START, '{"n":1,"t":2000}'],
    ["null", START, '{"n":1,"t":2000}'],
    ["7", START, '{"n":1,"t":2000}'],
    ["", START, '{"n":1,"t":2000}'],
    ['{"n":3,"t":1000}', undefined, '{"n":3,"t":1000}'],
    ["{not json", START + "&qxb=1", "{not json"],
  ];
  for (const [record, replacement, after] of cases) {
    const storage = makeStorage();
    storage.items.set(KEY, record);
    const { replaced } = load({ href: HOST + "/", storage, clock: 2000 });
    assert.deepEqual(replaced, replacement === undefined ? [] : [replacement], record);
    assert.equal(storage.items.get(KEY), after, record);
  }
});

test("without session storage the count travels in the address as qxb", () => {
  const cases = [
    // storage, here, replacement (none when undefined), start
    ["missing", HOST + "/", START + "&qxb=1"],
    ["missing", HOST + "/?qxb=1", START + "&qxb=2"],
    ["missing", HOST + "/?a=b&qxb=1x", START + "&qxb=2"],
    ["missing", HOST + "/?qxb=2", undefined],
    ["missing", HOST + "/?x=1&qxb=05", undefined],
    ["missing", HOST + "/?xqxb=9", START + "&qxb=1"],
    ["missing", HOST + "/", HOST + "/app/p?qxb=1&a=1", HOST + "/app/p?qxb=7&a=1"],
    ["missing", HOST + "/", HOST + "/app/p?qxb=1", HOST + "/app/p"],
    [makeStorage(["get"]), HOST + "/", START + "&qxb=1"],
    [makeStorage(["set"]), HOST + "/", START + "&qxb=1"],
  ];
  for (const [storage, href, replacement, start = START] of cases) {
    const { replaced } = load({ href, start, storage });
    assert.deepEqual(replaced, replacement === undefined ? [] : [replacement], href);
  }
});

test("nothing is thrown into the page", () => {
  const throwing = load({ href: HOST + "/", replaceThrows: true, storage: "missing" });
  assert.equal(throwing.replaced.length, 1);

  const page = {
    URL,
    URLSearchParams,
    __QX_PANEL_URL: START,
    sessionStorage: makeStorage(),
  };
  page.window = page;
  page.self = page;
  page.top = page;
  Object.defineProperty(page, "location", {
    get() {
      throw new Error("no location");
    },
  });
  vm.createContext(page);
  assert.doesNotThrow(() => vm.runInContext(SOURCE, page));
  assert.equal(page.__QX_SCOPE_GUARD__, true);

  const bare = { __QX_PANEL_URL: START };
  bare.window = bare;
  vm.createContext(bare);
  assert.doesNotThrow(() => vm.runInContext(SOURCE, bare));
  assert.equal(bare.__QX_SCOPE_GUARD__, undefined, "a page without URL gets no guard");
});

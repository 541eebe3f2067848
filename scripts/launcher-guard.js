// Launcher guard: sends the main window back to the panel when the platform's launcher takes it.
// Runs at document start of every top-frame load, right after the desktop bridge. Everything
// it calls is taken here, before any script of the page runs, and no failure reaches the page.
(function () {
  "use strict";

  // Builtins a page lacks, a throwing getter and the like end the guard here, never the page.
  try {
    if (window.__QX_SCOPE_GUARD__) return;

    const apply = Reflect.apply;
    const getter = function (proto, name) {
      return Object.getOwnPropertyDescriptor(proto, name).get;
    };
    const URLNative = URL;
    const urlProtocol = getter(URL.prototype, "protocol");
    const urlHost = getter(URL.prototype, "host");
    const urlPathname = getter(URL.prototype, "pathname");
    const urlHref = getter(URL.prototype, "href");
    const urlSearchParams = getter(URL.prototype, "searchParams");
    const paramsHas = URLSearchParams.prototype.has;
    const paramsSet = URLSearchParams.prototype.set;
    const regexpExec = RegExp.prototype.exec;
    const stringSlice = String.prototype.slice;
    const parseJson = JSON.parse;
    const toJson = JSON.stringify;
    const now = Date.now;
    const createObject = Object.create;

    const KEEP_PARAMS = [
      "auth", "next", "redirect", "share", "vemra_sso", "signin", "login", "ticket",
    ];
    const LAUNCHER_PATHS = ["", "/", "/index.html", "/index.htm", "/home"];
    const PANEL_PATH = /^\/app\/([^/]+)/;
    const BROWSER_PANEL = "/app/browser";
    const BOUNCE_KEY = "vemra.scope.bounce";
    const BOUNCE_WINDOW_MS = 15000;
    const BOUNCE_LIMIT = 3;
    const FALLBACK_PARAM = "qxb";
    const FALLBACK_COUNT = /[?&]qxb=(\d+)/;
    const FALLBACK_LIMIT = 2;

    function parse(text) {
      try {
        return new URLNative(text);
      } catch (_) {
        return null;
      }
    }

    // Same scheme, host and port (the host getter carries a port that is not the default).
    function sameOrigin(a, b) {
      return (
        apply(urlProtocol, a, []) === apply(urlProtocol, b, []) &&
        apply(urlHost, a, []) === apply(urlHost, b, [])
      );
    }

    function isLauncherEntry(path) {
      for (let i = 0; i < LAUNCHER_PATHS.length; i++) {
        if (LAUNCHER_PATHS[i] === path) return true;
      }
      return false;
    }

    function hasKeepParam(url) {
      const params = apply(urlSearchParams, url, []);
      for (let i = 0; i < KEEP_PARAMS.length; i++) {
        if (apply(paramsHas, params, [KEEP_PARAMS[i]])) return true;
      }
      return false;
    }

    // The address to send the window to, or "" to leave it alone.
    function scopeTarget(start, here, referrer) {
      const startUrl = parse(start);
      const hereUrl = parse(here);
      if (startUrl === null || hereUrl === null) return "";
      if (!sameOrigin(startUrl, hereUrl)) return "";
      const panel = apply(regexpExec, PANEL_PATH, [apply(urlPathname, startUrl, [])]);
      if (panel === null) return "";
      const ownPanel = "/app/" + panel[1];
      if (ownPanel === BROWSER_PANEL) return "";
      const herePath = apply(urlPathname, hereUrl, []);
      const underPanel = apply(stringSlice, herePath, [0, ownPanel.length + 1]) === ownPanel + "/";
      if (herePath === ownPanel || underPanel) return "";
      if (hasKeepParam(hereUrl)) return "";
      if (isLauncherEntry(herePath)) return apply(urlHref, startUrl, []);
      if (typeof referrer === "string" && referrer !== "") {
        const from = parse(referrer);
        if (from !== null && sameOrigin(startUrl, from)) {
          if (isLauncherEntry(apply(urlPathname, from, []))) return apply(urlHref, startUrl, []);
        }
      }
      return "";
    }

    // Bounces counted in session storage; throws when storage cannot be used.
    function bounceWithStorage(location, target) {
      const storage = window.sessionStorage;
      const record = storage.getItem(BOUNCE_KEY);
      const time = now();
      let count = 0;
      if (record !== null && record !== "") {
        const seen = parseJson(record);
        if (seen !== null && typeof seen === "object" && typeof seen.t === "number" &&
            time - seen.t < BOUNCE_WINDOW_MS && typeof seen.n === "number") {
          count = seen.n | 0;
        }
      }
      if (count >= BOUNCE_LIMIT) return;
      const next = createObject(null);
      next.n = count + 1;
      next.t = time;
      storage.setItem(BOUNCE_KEY, toJson(next));
      location.replace(target);
    }

    // Bounces counted in the address itself, for pages without session storage.
    function bounceWithAddress(location, here, target) {
      const found = apply(regexpExec, FALLBACK_COUNT, [here]);
      const count = found === null ? 0 : Number(found[1]) | 0;
      if (count >= FALLBACK_LIMIT) return;
      const url = new URLNative(target);
      apply(paramsSet, apply(urlSearchParams, url, []), [FALLBACK_PARAM, String(count + 1)]);
      location.replace(apply(urlHref, url, []));
    }

    function textOr(read) {
      try {
        const value = read();
        return typeof value === "string" ? value : "";
      } catch (_) {
        return "";
      }
    }

    window.__QX_SCOPE_GUARD__ = true;
    window.__qxScopeTarget = scopeTarget;

    if (window.top !== window.self) return;
    const start = window.__QX_PANEL_URL;
    if (typeof start !== "string" || start === "") return;
    const location = window.location;
    const here = textOr(function () { return location.href; });
    const referrer = textOr(function () { return window.document.referrer; });
    const target = scopeTarget(start, here, referrer);
    if (target === "") return;
    try {
      bounceWithStorage(location, target);
    } catch (_) {
      try {
        bounceWithAddress(location, here, target);
      } catch (_) {
        // nothing: the page loads as if the guard were absent
      }
    }
  } catch (_) {
    // nothing: the page loads as if the guard were absent
  }
})();

// Desktop bridge: answers the panel's vemra.tts.* window messages through the shell's speech
// commands, and marks the page as running inside the desktop shell.
//
// Runs at document start in the top frame, before any script of the page. Everything it
// calls later is taken here, so a page that replaces builtins (Promise, JSON, postMessage,
// string methods, ...) changes nothing, and no path throws into the page.
(function () {
  "use strict";
  try {
    const global = window;
    if (global.__VEMRA_DESKTOP_BRIDGE_INSTALLED__) return;

    const PLATFORM_DOMAIN = "@VEMRA_PLATFORM_DOMAIN@";
    const MAX_TEXT = 400;
    const DEFAULT_LANG = "fa-IR";
    const DEFAULT_RATE = 1.0;
    const PREFIX = "vemra.tts.";

    const apply = Reflect.apply;
    const getDescriptor = Object.getOwnPropertyDescriptor;
    const createObject = Object.create;
    const PromiseNative = Promise;
    const promiseThen = Promise.prototype.then;
    const URLNative = URL;
    const urlHostname = getDescriptor(URL.prototype, "hostname").get;
    const eventData = getDescriptor(MessageEvent.prototype, "data").get;
    const eventOrigin = getDescriptor(MessageEvent.prototype, "origin").get;
    const eventSource = getDescriptor(MessageEvent.prototype, "source").get;
    const sliceText = String.prototype.slice;
    const trimText = String.prototype.trim;
    const codeUnitAt = String.prototype.charCodeAt;
    const startsWith = String.prototype.startsWith;
    const endsWith = String.prototype.endsWith;
    const postMessageNative = global.postMessage;
    const addListener = global.addEventListener;
    const pageLocation = global.location;

    global.__VEMRA_DESKTOP_BRIDGE_INSTALLED__ = true;
    global.__VEMRA_DESKTOP__ = true;

    let nativeTtsProbed = false;
    let nativeTtsAvailable = false;

    // Arguments of a command: no prototype, so nothing a page puts on Object.prototype
    // (a toJSON, a setter) takes part.
    function record() {
      return createObject(null);
    }

    function resolved(value) {
      return new PromiseNative(function (resolve) {
        resolve(value);
      });
    }

    // Calls onValue or onFailure once `value` settles; false when it is not promise-like.
    function whenSettled(value, onValue, onFailure) {
      if (value === null || (typeof value !== "object" && typeof value !== "function")) {
        return false;
      }
      try {
        apply(promiseThen, value, [onValue, onFailure]);
        return true;
      } catch (_) {
        // not a promise of this page: a thenable of its own
      }
      try {
        const then = value.then;
        if (typeof then !== "function") return false;
        apply(then, value, [onValue, onFailure]);
        return true;
      } catch (_) {
        return false;
      }
    }

    function isTrustedOrigin(origin) {
      if (origin === pageLocation.origin) return true;
      let host;
      try {
        host = apply(urlHostname, new URLNative(origin), []);
      } catch (_) {
        return false;
      }
      return (
        host === PLATFORM_DOMAIN ||
        apply(endsWith, host, ["." + PLATFORM_DOMAIN]) ||
        host === "localhost" ||
        host === "127.0.0.1"
      );
    }

    // The command's answer promise, or nothing when the page API is missing or throws.
    function invoke(cmd, args) {
      try {
        const api = global.__VEMRA_SHELL__;
        const core = api && api.core;
        const call = core && core.invoke;
        if (typeof call !== "function") return undefined;
        return apply(call, core, [cmd, args]);
      } catch (_) {
        return undefined;
      }
    }

    function ignore() {}

    // Sends a command whose answer does not matter; a failure is no unhandled rejection.
    function send(cmd, args) {
      whenSettled(invoke(cmd, args), ignore, ignore);
    }

    // Resolves with whether native speech exists; never rejects. Asks the shell once per
    // page: until that answer is in, and after a failed probe, it resolves false.
    function probeNativeTts() {
      if (nativeTtsProbed) return resolved(nativeTtsAvailable);
      nativeTtsProbed = true;
      const answer = invoke("tts_available", record());
      return new PromiseNative(function (resolve) {
        let settled = false;
        function settle(available) {
          if (settled) return;
          settled = true;
          nativeTtsAvailable = available;
          resolve(available);
        }
        const pending = whenSettled(
          answer,
          function (value) {
            settle(!!value);
          },
          function () {
            settle(false);
          }
        );
        if (!pending) settle(false);
      });
    }

    // The first MAX_TEXT UTF-16 code units, without the first half of a pair split by the
    // cut (the shell refuses a lone surrogate), trimmed.
    function spokenText(text) {
      let cut = apply(sliceText, text, [0, MAX_TEXT]);
      const last = apply(codeUnitAt, cut, [MAX_TEXT - 1]);
      if (last >= 0xd800 && last <= 0xdbff) cut = apply(sliceText, cut, [0, MAX_TEXT - 1]);
      return apply(trimText, cut, []);
    }

    function speak(data) {
      const text = data.text;
      const spoken = typeof text === "string" ? spokenText(text) : "";
      if (spoken === "") return;
      const lang = data.lang;
      const rate = data.rate;
      const args = record();
      args.text = spoken;
      args.lang = typeof lang === "string" ? lang : DEFAULT_LANG;
      args.rate = typeof rate === "number" && rate > 0 && rate <= 2 ? rate : DEFAULT_RATE;
      whenSettled(probeNativeTts(), function (available) {
        if (available) send("tts_speak", args);
      });
    }

    function stop() {
      if (nativeTtsAvailable) send("tts_stop", record());
    }

    function answerPing(source, origin) {
      whenSettled(probeNativeTts(), function (available) {
        if (!available) return;
        try {
          const target = source || global;
          const targetOrigin = origin === "null" ? "*" : origin;
          const pong = { type: "vemra.tts.pong" };
          if (target === global) apply(postMessageNative, global, [pong, targetOrigin]);
          else target.postMessage(pong, targetOrigin);
        } catch (_) {
          // the sender is gone or refuses the message
        }
      });
    }

    function onMessage(event) {
      try {
        const data = apply(eventData, event, []);
        if (!data) return;
        const type = data.type;
        if (typeof type !== "string" || !apply(startsWith, type, [PREFIX])) return;
        const origin = apply(eventOrigin, event, []);
        if (!isTrustedOrigin(origin)) return;
        if (type === "vemra.tts.speak") speak(data);
        else if (type === "vemra.tts.stop") stop();
        else if (type === "vemra.tts.ping") answerPing(apply(eventSource, event, []), origin);
      } catch (_) {
        // a message of another shape: ignored
      }
    }

    apply(addListener, global, ["message", onMessage]);
  } catch (_) {
    // without the builtins it needs the bridge stays out of the page
  }
})();

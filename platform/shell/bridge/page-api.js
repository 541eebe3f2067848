// Page API of the window shell: window.__VEMRA_SHELL__ with core.invoke and event.listen /
// event.unlisten. Runs at document start in the top frame only. The invoke key is an
// argument of this closure and is never stored where page scripts can reach it.
(function (invokeKey) {
  "use strict";

  if (Object.prototype.hasOwnProperty.call(window, "__VEMRA_SHELL__")) return;

  // Taken before any page script runs, so later changes to these globals cannot see the key
  // or reroute calls.
  const fetchNative = window.fetch.bind(window);
  const responseText = Response.prototype.text;
  const PromiseNative = Promise;
  const parseJson = JSON.parse;
  const toJson = JSON.stringify;
  const encode = encodeURIComponent;
  const hasOwn = Object.prototype.hasOwnProperty;
  const freeze = Object.freeze;
  const defineProperty = Object.defineProperty;
  const Uint8ArrayNative = Uint8Array;
  const ArrayBufferNative = ArrayBuffer;
  const reportError = console.error.bind(console);

  const IPC_BASE = "vemra-ipc://localhost/";
  const KEY_HEADER = "Vemra-Invoke-Key";

  function errorText(error) {
    try {
      return String(error);
    } catch (_) {
      return "error";
    }
  }

  function request(args) {
    if (args instanceof Uint8ArrayNative || args instanceof ArrayBufferNative) {
      return { type: "application/octet-stream", body: args };
    }
    return { type: "application/json", body: toJson(args === undefined ? {} : args) };
  }

  // Resolves with the command's JSON answer; rejects with its error text (a string).
  function invoke(cmd, args) {
    return new PromiseNative(function (resolve, reject) {
      let call;
      try {
        const { type, body } = request(args);
        const headers = { "Content-Type": type };
        headers[KEY_HEADER] = invokeKey;
        call = fetchNative(IPC_BASE + encode(String(cmd)), { method: "POST", headers, body });
      } catch (error) {
        reject(errorText(error));
        return;
      }
      call
        .then(function (response) {
          return responseText.call(response);
        })
        .then(function (text) {
          const answer = parseJson(text);
          if (hasOwn.call(answer, "err")) reject(errorText(answer.err));
          else resolve(answer.ok);
        })
        .then(undefined, function (error) {
          reject(errorText(error));
        });
    });
  }

  // id -> { event, handler }; ids are this page's own.
  const listeners = new Map();
  let nextListenerId = 1;

  function unlisten(event, id) {
    listeners.delete(id);
    return invoke("plugin:event|unlisten", { event, eventId: id });
  }

  // Resolves with a function that removes the listener again.
  function listen(event, handler) {
    if (typeof handler !== "function") {
      return PromiseNative.reject("the event handler must be a function");
    }
    const id = nextListenerId++;
    listeners.set(id, { event: String(event), handler });
    return invoke("plugin:event|listen", { event, handler: id }).then(
      function () {
        return function () {
          return unlisten(event, id);
        };
      },
      function (error) {
        listeners.delete(id);
        throw error;
      }
    );
  }

  // Called by the shell with { event, payload } for every event this page listens to.
  function dispatch(message) {
    for (const [id, entry] of Array.from(listeners)) {
      if (entry.event !== message.event) continue;
      try {
        entry.handler({ event: message.event, id, payload: message.payload });
      } catch (error) {
        reportError(error);
      }
    }
  }

  const api = freeze({
    core: freeze({ invoke }),
    event: freeze({ listen, unlisten, dispatch }),
  });
  defineProperty(window, "__VEMRA_SHELL__", {
    value: api,
    writable: false,
    configurable: false,
    enumerable: false,
  });
})("@VEMRA_INVOKE_KEY@");

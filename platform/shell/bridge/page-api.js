// Page API of the window shell: window.__VEMRA_SHELL__ with core.invoke and event.listen /
// event.unlisten. Runs at document start in the top frame only, before any page script.
//
// The invoke key is an argument of this closure. It is written only into objects without a
// prototype (the headers record and the fetch options), so no setter or getter a page puts
// on Object.prototype is ever consulted for them, and everything this script calls was
// taken here, so builtins a page replaces later neither see a call nor change one.
(function (invokeKey) {
  "use strict";

  const apply = Reflect.apply;
  const hasOwn = Object.prototype.hasOwnProperty;
  if (apply(hasOwn, window, ["__VEMRA_SHELL__"])) return;

  const global = window;
  const fetchNative = window.fetch;
  const responseText = Response.prototype.text;
  const PromiseNative = Promise;
  const promiseThen = Promise.prototype.then;
  const parseJson = JSON.parse;
  const toJson = JSON.stringify;
  const encode = encodeURIComponent;
  const toText = String;
  const createObject = Object.create;
  const freeze = Object.freeze;
  const defineProperty = Object.defineProperty;
  const ownKeys = Object.keys;
  const reportError = console.error;
  const consoleNative = console;
  // Internal-slot checks a page cannot fake: the tag getter answers "Uint8Array" only for a
  // real Uint8Array, and the byteLength getter throws for anything but an ArrayBuffer.
  const typedArrayTag = Object.getOwnPropertyDescriptor(
    Object.getPrototypeOf(Uint8Array.prototype),
    Symbol.toStringTag
  ).get;
  const bufferByteLength = Object.getOwnPropertyDescriptor(ArrayBuffer.prototype, "byteLength").get;
  const viewByteLength = Object.getOwnPropertyDescriptor(
    Object.getPrototypeOf(Uint8Array.prototype),
    "byteLength"
  ).get;
  const codeUnitAt = String.prototype.charCodeAt;

  const IPC_BASE = "vemra-ipc://localhost/";
  const KEY_HEADER = "Vemra-Invoke-Key";
  // The shell refuses larger arguments; refused here, they are never copied to it.
  const MAX_ARGUMENT_BYTES = 64 * 1024 * 1024;
  const TOO_LARGE = "the command's arguments are larger than 64 MiB";

  function record() {
    return createObject(null);
  }

  function errorText(error) {
    try {
      return toText(error);
    } catch (_) {
      return "error";
    }
  }

  function isBytes(value) {
    if (apply(typedArrayTag, value, []) === "Uint8Array") return true;
    try {
      apply(bufferByteLength, value, []);
      return true;
    } catch (_) {
      return false;
    }
  }

  function byteLength(bytes) {
    return apply(typedArrayTag, bytes, []) === "Uint8Array"
      ? apply(viewByteLength, bytes, [])
      : apply(bufferByteLength, bytes, []);
  }

  // Whether `text` takes more than MAX_ARGUMENT_BYTES in UTF-8 (a lone surrogate, sent as
  // U+FFFD, takes 3).
  function tooLargeText(text) {
    if (text.length > MAX_ARGUMENT_BYTES) return true;
    if (text.length * 3 <= MAX_ARGUMENT_BYTES) return false;
    let bytes = 0;
    for (let i = 0; i < text.length; i++) {
      const unit = apply(codeUnitAt, text, [i]);
      if (unit < 0x80) bytes += 1;
      else if (unit < 0x800) bytes += 2;
      else if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < text.length &&
               apply(codeUnitAt, text, [i + 1]) >= 0xdc00 && apply(codeUnitAt, text, [i + 1]) < 0xe000) {
        bytes += 4;
        i++;
      } else bytes += 3;
    }
    return bytes > MAX_ARGUMENT_BYTES;
  }

  // The fetch options of a call, with the key; throws when the arguments are no JSON, and
  // throws TOO_LARGE for arguments the shell would refuse for their size.
  function callOptions(args) {
    const headers = record();
    const options = record();
    if (isBytes(args)) {
      if (byteLength(args) > MAX_ARGUMENT_BYTES) throw TOO_LARGE;
      headers["Content-Type"] = "application/octet-stream";
      options.body = args;
    } else {
      const text = toJson(args === undefined ? {} : args);
      if (text !== undefined && tooLargeText(text)) throw TOO_LARGE;
      headers["Content-Type"] = "application/json";
      options.body = text;
    }
    headers[KEY_HEADER] = invokeKey;
    options.method = "POST";
    options.headers = headers;
    return options;
  }

  function then(promise, onFulfilled, onRejected) {
    apply(promiseThen, promise, [onFulfilled, onRejected]);
  }

  // Resolves with the command's JSON answer; rejects with its error text (a string).
  function invoke(cmd, args) {
    return new PromiseNative(function (resolve, reject) {
      function fail(error) {
        reject(errorText(error));
      }
      function settle(text) {
        try {
          const answer = parseJson(text);
          if (apply(hasOwn, answer, ["err"])) fail(answer.err);
          else resolve(answer.ok);
        } catch (error) {
          fail(error);
        }
      }
      try {
        const address = IPC_BASE + encode(toText(cmd));
        then(apply(fetchNative, global, [address, callOptions(args)]), function (response) {
          try {
            then(apply(responseText, response, []), settle, fail);
          } catch (error) {
            fail(error);
          }
        }, fail);
      } catch (error) {
        fail(error);
      }
    });
  }

  // Listener id -> { id, event, handler }; ids are this page's own.
  const listeners = record();
  let nextListenerId = 1;

  function unlisten(event, id) {
    delete listeners[id];
    return invoke("plugin:event|unlisten", { event, eventId: id });
  }

  // Resolves with a function that removes the listener again.
  function listen(event, handler) {
    if (typeof handler !== "function") {
      return new PromiseNative(function (_, reject) {
        reject("the event handler must be a function");
      });
    }
    const id = nextListenerId++;
    const entry = record();
    entry.id = id;
    entry.event = toText(event);
    entry.handler = handler;
    listeners[id] = entry;
    return new PromiseNative(function (resolve, reject) {
      then(invoke("plugin:event|listen", { event, handler: id }), function () {
        resolve(function () {
          return unlisten(event, id);
        });
      }, function (error) {
        delete listeners[id];
        reject(error);
      });
    });
  }

  // Called by the shell with { event, payload } for every event this page listens to.
  function dispatch(message) {
    const ids = ownKeys(listeners);
    for (let i = 0; i < ids.length; i++) {
      const entry = listeners[ids[i]];
      if (entry === undefined || entry.event !== message.event) continue;
      try {
        const event = { event: message.event, id: entry.id, payload: message.payload };
        apply(entry.handler, undefined, [event]);
      } catch (error) {
        apply(reportError, consoleNative, [error]);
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

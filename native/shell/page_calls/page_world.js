// The page's side of the bridge, run in the page's own script world before its scripts.
// It can prove nothing about who is calling: it only hands the call to the isolated world,
// which reports the calling document's address itself.
(() => {
  "use strict";
  const CALL = "__qiro_call";
  const ANSWER = "__qiro_answer";

  // The page's scripts share this world and may replace any global or prototype later on; the
  // bridge keeps what it uses as it found them, so that every call it sends is well formed
  // and every answer reaches its promise.
  const uncurry = Function.prototype.bind.bind(Function.prototype.call);
  const { parse, stringify } = JSON;
  const text = String;
  const NativePromise = Promise;
  const NativeCustomEvent = CustomEvent;
  const dispatch = uncurry(EventTarget.prototype.dispatchEvent);
  const listen = uncurry(EventTarget.prototype.addEventListener);
  const detailOf = uncurry(Object.getOwnPropertyDescriptor(CustomEvent.prototype, "detail").get);
  const has = uncurry(Map.prototype.has);
  const get = uncurry(Map.prototype.get);
  const set = uncurry(Map.prototype.set);
  const remove = uncurry(Map.prototype.delete);
  const channel = document;
  const pending = new Map();
  let lastId = 0;

  listen(channel, ANSWER, (event) => {
    let answer;
    try {
      answer = parse(detailOf(event));
    } catch {
      return;
    }
    if (answer === null || typeof answer !== "object" || !has(pending, answer.id)) return;
    const call = get(pending, answer.id);
    remove(pending, answer.id);
    if (!answer.ok) {
      call.reject(answer.message);
      return;
    }
    try {
      call.resolve(parse(answer.value));
    } catch (error) {
      call.reject(error);
    }
  });

  // A call travels as one line naming it, then its arguments' JSON text, which nothing reads
  // before the access rules have let the call through. JSON text never holds a raw line end.
  // What cannot be sent at all (a name that does not turn into text, arguments JSON cannot
  // write) rejects at once with the script's own error.
  function invoke(cmd, args = {}) {
    return new NativePromise((resolve, reject) => {
      const id = ++lastId;
      let detail;
      try {
        // No prototype: a toJSON the page puts on Object.prototype does not rewrite the line.
        detail = stringify({ __proto__: null, id, cmd: text(cmd) });
        const argsText = stringify(args);
        if (argsText !== undefined) detail += "\n" + argsText;
      } catch (error) {
        reject(error);
        return;
      }
      set(pending, id, { __proto__: null, resolve, reject });
      dispatch(channel, new NativeCustomEvent(CALL, { detail }));
    });
  }

  Object.defineProperty(window, "__QIRO__", {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();

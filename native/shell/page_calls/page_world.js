// The page's side of the bridge, run in the page's own script world before its scripts.
// It can prove nothing about who is calling: it only hands the call to the isolated world,
// which reports the calling document's address itself.
(() => {
  "use strict";
  const CALL = "__qiro_call";
  const ANSWER = "__qiro_answer";
  const pending = new Map();
  let lastId = 0;

  document.addEventListener(ANSWER, (event) => {
    let answer;
    try {
      answer = JSON.parse(event.detail);
    } catch {
      return;
    }
    const call = pending.get(answer && answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if (!answer.ok) {
      call.reject(answer.message);
      return;
    }
    try {
      call.resolve(JSON.parse(answer.value));
    } catch (error) {
      call.reject(error);
    }
  });

  // A call travels as one line naming it, then its arguments' JSON text, which nothing reads
  // before the access rules have let the call through. JSON text never holds a raw line end.
  function invoke(cmd, args = {}) {
    return new Promise((resolve, reject) => {
      const id = ++lastId;
      let detail;
      try {
        detail = JSON.stringify({ id, cmd: String(cmd) });
        const argsText = JSON.stringify(args);
        if (argsText !== undefined) detail += "\n" + argsText;
      } catch (error) {
        reject(error);
        return;
      }
      pending.set(id, { resolve, reject });
      document.dispatchEvent(new CustomEvent(CALL, { detail }));
    });
  }

  Object.defineProperty(window, "__QIRO__", {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();

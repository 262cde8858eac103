// The bridge's trusted side, run in an isolated script world of every frame. The page's
// world cannot reach this world's objects (its location, JSON, the message handler), so what
// it reports as the calling document's address is the frame's real address.
(() => {
  "use strict";
  const CALL = "__qiro_call";
  const ANSWER = "__qiro_answer";
  const handler = window.webkit.messageHandlers.__QIRO_HANDLER__;

  function answer(id, ok, payload) {
    const detail = JSON.stringify(ok ? { id, ok, value: payload } : { id, ok, message: payload });
    document.dispatchEvent(new CustomEvent(ANSWER, { detail }));
  }

  // A frame whose ancestors cannot be listed is treated as embedded somewhere unknown.
  function ancestors() {
    if (location.ancestorOrigins) return Array.from(location.ancestorOrigins);
    return window === window.top ? [] : ["null"];
  }

  document.addEventListener(CALL, (event) => {
    if (typeof event.detail !== "string") return;
    let call;
    try {
      call = JSON.parse(event.detail);
    } catch {
      return;
    }
    if (!call || typeof call !== "object") return;
    const id = call.id;
    const message = JSON.stringify({ url: location.href, ancestors: ancestors(), cmd: call.cmd, args: call.args });
    handler.postMessage(message).then(
      (reply) => answer(id, true, reply),
      (error) => answer(id, false, String(error && error.message)));
  });
})();

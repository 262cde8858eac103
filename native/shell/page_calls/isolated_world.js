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

  // Only the call's first line is read here; the arguments after it go on as the page sent
  // them, so a call the access rules refuse costs no more than its name.
  document.addEventListener(CALL, (event) => {
    const detail = event.detail;
    if (typeof detail !== "string") return;
    const lineEnd = detail.indexOf("\n");
    let call;
    try {
      call = JSON.parse(lineEnd < 0 ? detail : detail.slice(0, lineEnd));
    } catch {
      return;
    }
    if (!call || typeof call !== "object") return;
    const id = call.id;
    const message = { url: location.href, ancestors: ancestors(), cmd: call.cmd };
    if (lineEnd >= 0) message.args = detail.slice(lineEnd + 1);
    handler.postMessage(message).then(
      (reply) => answer(id, true, reply),
      (error) => answer(id, false, String(error && error.message)));
  });
})();

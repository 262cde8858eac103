// The bridge's trusted side, run in an isolated script world of every frame. The page's
// world cannot reach this world's objects (its location, JSON, the message handler), so what
// it reports as the calling document's address is the frame's real address.
(() => {
  "use strict";
  const CALL = "__qiro_call";
  const ANSWER = "__qiro_answer";
  const handler = window.webkit.messageHandlers.__QIRO_HANDLER__;

  // An id that JSON cannot write (a forged detail may carry anything) is left out.
  function answer(id, ok, payload) {
    const body = ok ? { ok, value: payload } : { ok, message: payload };
    let detail;
    try {
      detail = JSON.stringify({ id, ...body });
    } catch {
      detail = JSON.stringify(body);
    }
    document.dispatchEvent(new CustomEvent(ANSWER, { detail }));
  }

  // A frame whose ancestors cannot be listed is treated as embedded somewhere unknown.
  function ancestors() {
    if (location.ancestorOrigins) return Array.from(location.ancestorOrigins);
    return window === window.top ? [] : ["null"];
  }

  // The call as the page's side writes it: one line of JSON naming it, then its arguments'
  // JSON text, which is not read here, so a call the access rules refuse costs no more than
  // its name. Whatever else arrives is still a call, one without a name, and answered to the id
  // it carries if any (a detail that is no text reaches this world as a copy, or as null).
  function read(detail) {
    if (typeof detail !== "string") {
      return { id: detail !== null && typeof detail === "object" ? detail.id : undefined };
    }
    const lineEnd = detail.indexOf("\n");
    let head;
    try {
      head = JSON.parse(lineEnd < 0 ? detail : detail.slice(0, lineEnd));
    } catch {
      return {};
    }
    if (head === null || typeof head !== "object" || Array.isArray(head)) return {};
    return { id: head.id, name: head.cmd, args: lineEnd < 0 ? undefined : detail.slice(lineEnd + 1) };
  }

  // Refusals come as JSON text (shell/page_calls/refusal.h), which carries the name whole.
  function refusal(error) {
    const text = String(error && error.message);
    try {
      const message = JSON.parse(text);
      if (typeof message === "string") return message;
    } catch {}
    return text;
  }

  document.addEventListener(CALL, (event) => {
    const call = read(event.detail);
    const message = { url: location.href, ancestors: ancestors() };
    // The name goes as JSON text, the one form the native side reads whole whatever the string.
    const name = JSON.stringify(call.name);
    if (name !== undefined) message.cmd = name;
    if (call.args !== undefined) message.args = call.args;
    handler.postMessage(message).then(
      (reply) => answer(call.id, true, reply),
      (error) => answer(call.id, false, refusal(error)));
  });
})();

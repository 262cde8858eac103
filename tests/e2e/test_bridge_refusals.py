"""Every call a page makes gets exactly one answer, and every refusal is "Command {} not allowed
by ACL" or "Command {} not found" with the name exactly as the page sent it: whatever the name
holds, however the call was forged, whatever the page did to the globals the bridge uses."""

import json
import unittest

from harness import ProgramTestCase, wait_until
from harness.site import start_site

NOT_ALLOWED = "Command {} not allowed by ACL"
REPORT = (204, "text/plain", b"")

COMMON = r"""<script>
const report = (what, data) => fetch("/report/" + what + "?" + encodeURIComponent(JSON.stringify(data)));
async function attempt(call) {
  try { return { ok: true, value: await call() }; } catch (reason) { return { ok: false, reason: String(reason) }; }
}
</script>"""

# Names that reach the native side through invoke(), with the name the refusal must carry.
NAMES = [
    ("nul", r"'site_url\u0000'", "site_url\u0000"),
    ("nul_inside", r"'check_site\u0000x'", "check_site\u0000x"),
    ("lone_surrogate", r"'site_url\uD800'", "site_url\ud800"),
    ("quote_and_line_end", r"'a\"b\nc\\'", "a\"b\nc\\"),
    ("number", "42", "42"),
    ("missing", "undefined", "undefined"),
    ("symbol", "Symbol('s')", "Symbol(s)"),
]

# Calls forged by hand on the bridge's own event: its detail, and the id and name the answer
# must carry (None: the answer comes without an id, there being none to give).
FORGED = [
    ("number_name", r"""JSON.stringify({ id: "f-number", cmd: 42 })""", "f-number", "42"),
    ("no_name", r"""JSON.stringify({ id: "f-none" })""", "f-none", "undefined"),
    ("null_name", r"""JSON.stringify({ id: "f-null", cmd: null })""", "f-null", "null"),
    ("object_name", r"""JSON.stringify({ id: "f-object", cmd: { a: "b" } })""", "f-object", '{"a":"b"}'),
    ("nul_name_bad_args", r"""JSON.stringify({ id: "f-nul", cmd: "site_url\u0000" }) + "\n{not json" """,
     "f-nul", "site_url\u0000"),
    ("object_id", r"""JSON.stringify({ id: { n: 1 }, cmd: "check_site" })""", {"n": 1}, "check_site"),
    ("not_json", r"""'garbage'""", None, "undefined"),
    ("json_array", r"""'[1, 2]'""", None, "undefined"),
    ("json_number", r"""'5'""", None, "undefined"),
    ("not_a_text", r"""({ id: "f-object-detail", cmd: "check_site" })""", "f-object-detail", "undefined"),
    ("null_detail", "null", None, "undefined"),
]

# What a page may do to the globals and prototypes it shares with the bridge's own side.
TAMPERING = [
    ("stringify", "JSON.stringify = () => 'garbage';"),
    ("parse", "JSON.parse = () => { throw new Error('no'); };"),
    ("to_json", "Object.prototype.toJSON = function () { return 'x'; };"),
    ("custom_event", "window.CustomEvent = function () { return new Event('other'); };"),
    ("dispatch", "EventTarget.prototype.dispatchEvent = () => true;"),
    ("detail", "Object.defineProperty(CustomEvent.prototype, 'detail', { get: () => '{}' });"),
    ("map", "Map.prototype.get = () => undefined; Map.prototype.has = () => false; Map.prototype.set = () => {};"),
    ("string", "window.String = () => 'site_url';"),
    ("promise", "window.Promise = function () { throw new Error('no'); };"),
]


def names_page():
    calls = "".join(f"r[{json.dumps(name)}] = await attempt(() => invoke({expression}));\n"
                    for name, expression, _ in NAMES)
    forged = "".join(f"document.dispatchEvent(new CustomEvent('__qiro_call', {{ detail: {detail} }}));\n"
                     for _, detail, _, _ in FORGED)
    frames = "".join(f"<iframe src='/tampered/{name}'></iframe>" for name, _ in TAMPERING)
    return f"""<!DOCTYPE html><title>site</title>{COMMON}{frames}<script>
const invoke = window.__QIRO__.invoke;
window.addEventListener("load", async () => {{
  const r = {{}};
  {calls}
  // Arguments JSON cannot write never leave the page: the call rejects at once.
  r.bigint_args = await attempt(() => invoke("check_site", {{ n: 1n }}));
  report("names", r);

  const answers = [];
  document.addEventListener("__qiro_answer", (event) => answers.push(JSON.parse(event.detail)));
  {forged}
  document.dispatchEvent(new Event("__qiro_call"));
  // Answers come back in the order the calls went out; this one comes after all of them.
  await attempt(() => invoke("last"));
  report("forged", answers);
}});
</script>"""


def tampered_page(case):
    # The report keeps what it uses before the tampering, and an object without a prototype.
    return f"""<!DOCTYPE html><script>
const stringify = JSON.stringify, toText = String, encode = encodeURIComponent, send = fetch;
const invoke = window.__QIRO__.invoke;
const report = (answer) => send("/report/tampered?" + encode(stringify(answer)));
{dict(TAMPERING)[case]}
invoke("check_site").then(
  (value) => report({{ __proto__: null, case: {json.dumps(case)}, ok: true, value }}),
  (reason) => report({{ __proto__: null, case: {json.dumps(case)}, ok: false, reason: toText(reason) }}));
</script>"""


def refused(name):
    return {"ok": False, "reason": NOT_ALLOWED.format(name)}


class BridgeRefusals(ProgramTestCase):
    def test_site_pages_get_one_exact_answer_to_every_call(self):
        pages = {"/": names_page(), "/report/names": REPORT, "/report/forged": REPORT, "/report/tampered": REPORT,
                 **{f"/tampered/{name}": tampered_page(name) for name, _ in TAMPERING}}
        site = start_site(self, pages)
        run = self.program()
        run.wait_for_window()
        names = wait_until(lambda: site.reports("names"), 30, 0.05, "the answers to the names")[0]
        for name, _, sent in NAMES:
            self.assertEqual(names[name], refused(sent), name)
        self.assertFalse(names["bigint_args"]["ok"])
        self.assertIn("BigInt", names["bigint_args"]["reason"])

        answers = wait_until(lambda: site.reports("forged"), 30, 0.05, "the answers to the forged calls")[0]
        # The page's own invoke("last") is answered to the page's side, not here.
        with_ids = [a for a in answers if "id" in a]
        without_ids = [a for a in answers if "id" not in a]
        for name, _, id_, sent in FORGED:
            expected = {"ok": False, "message": NOT_ALLOWED.format(sent)}
            if id_ is not None:
                self.assertEqual([a for a in with_ids if a["id"] == id_], [dict(expected, id=id_)], name)
        expected_without = [{"ok": False, "message": NOT_ALLOWED.format(sent)} for _, _, id_, sent in FORGED
                            if id_ is None]
        expected_without.append({"ok": False, "message": NOT_ALLOWED.format("undefined")})  # the plain Event
        self.assertEqual(without_ids, expected_without)
        self.assertEqual(len(with_ids), len([f for f in FORGED if f[2] is not None]) + 1)  # and "last"'s own

        tampered = wait_until(lambda: len(site.reports("tampered")) == len(TAMPERING) and site.reports("tampered"),
                              30, 0.05, "the answers in the tampered frames")
        self.assertEqual({t.pop("case"): t for t in tampered}, {name: refused("check_site") for name, _ in TAMPERING})


if __name__ == "__main__":
    unittest.main()

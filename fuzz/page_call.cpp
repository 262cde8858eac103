// Who a page call counts as and the access check, on what a page may send. The input is cut at
// NUL bytes into: the message body (the isolated side's message as JSON; the native side reads
// the same fields from a script value, which tests/unit/page_call_test.cpp covers: a script
// engine per input would be the fuzzer's whole cost), the window label, the web view label, a
// glob pattern and a text for it. Besides never crashing:
//   - a call counts as local only when its document and every ancestor have the packaged-page
//     scheme "qiro";
//   - with the program's tables every remote call is refused, whatever its command;
//   - a refusal, written as JSON text, reads back naming the command exactly as sent;
//   - the glob matcher: a pattern that quotes a text matches that text and nothing longer, and
//     a denied grant wins over an allowed one that matches the same call.

#include "shell/page_calls/page_call.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "shell/access/access_check.h"
#include "shell/access/glob.h"
#include "shell/page_calls/dispatch.h"
#include "shell/page_calls/refusal.h"
#include "src/app/generated.h"
#include "url/url.h"

namespace {

using qiro_fuzz::check;
using shell::CallContext;
using shell::Route;

bool has_page_scheme(std::string_view address) { return address.starts_with("qiro:"); }

// The call the body stands for, under the rules of shell::decode_page_call: url a text,
// ancestors a list of texts, cmd (the name's JSON text) and args absent or texts.
std::optional<shell::PageCall> decode(std::string_view body) {
  const auto json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  const auto url = json.find("url"), cmd = json.find("cmd"), ancestors = json.find("ancestors"),
             args = json.find("args");
  if (url == json.end() || !url->is_string() || (cmd != json.end() && !cmd->is_string())) return std::nullopt;
  if (ancestors == json.end() || !ancestors->is_array()) return std::nullopt;
  shell::PageCall call{url->get<std::string>(), {}};
  if (cmd != json.end()) {
    call.name_json = cmd->get<std::string>();
    call.command = shell::command_named(call.name_json);
  }
  for (const auto& origin : *ancestors) {
    if (!origin.is_string()) return std::nullopt;
    call.ancestor_origins.push_back(origin.get<std::string>());
  }
  if (args != json.end()) {
    if (!args->is_string()) return std::nullopt;
    call.args_json = args->get<std::string>();
  }
  return call;
}

void check_call(std::string_view body, std::string_view window, std::string_view webview) {
  const auto call = decode(body);
  if (!call) return;

  const CallContext context = shell::call_context(*call);
  const bool packaged_everywhere =
      has_page_scheme(call->document_url) && std::ranges::all_of(call->ancestor_origins, has_page_scheme);
  check(context == CallContext::Remote || packaged_everywhere, "local only under the packaged-page scheme", body,
        call->document_url);
  if (const auto parsed = url::parse(call->document_url); parsed && parsed->scheme() != "qiro")
    check(context == CallContext::Remote, "a parsed non-qiro document is remote", body, parsed->href());

  const auto& tables = qiro::generated::access_tables();
  const std::string command = call->command.value_or("");
  shell::CallerInfo caller{command, window, webview, context, call->document_url};
  const Route route = shell::route_call(tables, caller);
  if (context == CallContext::Remote) {
    check(route == Route::Refused, "a remote call is refused", body, command);
    check(shell::matching_grants(tables, caller).empty(), "no grant matches a remote call", body, command);
  }
  // Whatever the document claims, the same call from a remote document is refused.
  caller.context = CallContext::Remote;
  check(shell::route_call(tables, caller) == Route::Refused, "the call made remote is refused", body, command);

  check(shell::not_allowed_message(command).find(command) != std::string::npos, "the refusal names the command",
        command);

  // The refusal travels as JSON text and reads back naming the command exactly as sent.
  if (call->command) {
    for (const auto why : {shell::Refusal::NotAllowed, shell::Refusal::NotFound}) {
      const auto text = nlohmann::json::parse(shell::refusal_json(why, call->name_json), nullptr, false);
      const auto expected =
          why == shell::Refusal::NotAllowed ? shell::not_allowed_message(command) : shell::not_found_message(command);
      check(text.is_string() && text.get<std::string>() == expected, "the refusal reads back whole", body,
            call->name_json);
    }
  }
}

std::string quoted(std::string_view text) {
  std::string pattern;
  for (const char c : text) {
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

void check_glob(std::string_view pattern, std::string_view text, std::string_view command, std::string_view label) {
  const bool matched = shell::glob_match(pattern, text);
  check(shell::glob_match(quoted(text), text), "a quoted text matches itself", text, quoted(text));
  check(!shell::glob_match(quoted(text), std::string(text) + "x"), "a quoted text matches nothing longer", text);
  check(shell::glob_match("*", text), "a star matches anything", text);

  // A remote grant whose address pattern is the fuzzed one, for any window.
  const std::array<std::string_view, 1> any_window = {"*"};
  const std::array<shell::Grant, 1> grant = {shell::Grant{CallContext::Remote, pattern, any_window, {}, std::nullopt}};
  const std::array<shell::CommandGrants, 1> entry = {shell::CommandGrants{command, grant}};
  const shell::CallerInfo caller{command, label, label, CallContext::Remote, text};

  const shell::AccessTables allowed_only{entry, {}, true};
  const auto granted = shell::matching_grants(allowed_only, caller);
  check(granted.size() == (matched ? 1u : 0u), "a remote grant matches as its address pattern does", pattern, text);

  const shell::AccessTables allowed_and_denied{entry, entry, true};
  check(shell::matching_grants(allowed_and_denied, caller).empty(), "a denied grant wins", pattern, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = qiro_fuzz::split(qiro_fuzz::as_text(data, size), '\0', 5);
  check_call(parts[0], parts[1], parts[2]);
  check_glob(parts[3], parts[4], parts[1], parts[2]);
  return 0;
}

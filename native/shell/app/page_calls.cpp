/*
 * Takes a window's page calls and sends each down one path: a refusal, the program's handler or a
 * core command. The sink locks both weak pointers anew for each call, which keeps application and
 * window alive while the call is handled.
 */
#include "app/page_calls.h"

#include <nlohmann/json.hpp>

#include "bridge/routing.h"
#include "commands/core_commands.h"

namespace shell::detail {
namespace {

// Stands in when the context has no access tables, so routing still gets a valid reference.
const AccessTables kNoGrants{};

void run_program_command(AppState& app, PageCall& call, Reply reply) {
  Invocation invocation{call.command, call.args_json, std::move(reply)};
  // The reply has moved into the invocation, so a handler that returns false must leave it there
  // for this error.
  if (!app.command_handler(invocation)) invocation.reply.error(not_found_message(call.command));
}

void run_core(const std::shared_ptr<AppState>& app, const std::shared_ptr<WindowState>& window, const PageCall& call,
              Reply reply) {
  std::string_view family, name;
  // Malformed JSON gives a discarded value instead of an exception, and the core command still
  // receives it.
  const auto args = nlohmann::json::parse(call.args_json, nullptr, /*allow_exceptions=*/false);
  if (split_core_command(call.command, family, name) &&
      run_core_command(AppHandle(app), WindowHandle(window), family, name, args, reply))
    return;
  reply.error(not_found_message(call.command));
}

}  // namespace

PageCallSink page_call_sink(std::weak_ptr<AppState> app, std::weak_ptr<WindowState> window) {
  return [app, window](PageCall call, Reply reply) {
    auto owner = app.lock();
    auto caller = window.lock();
    if (!owner || !caller) return reply.error(not_found_message(call.command));

    // The one label serves as window and web view, so a grant naming it in either list matches.
    const CallerInfo info{call.command, caller->label, caller->label, call_context(call), call.document_url};
    switch (route_call(owner->context.access ? *owner->context.access : kNoGrants, info)) {
      case Route::Refused:
        return reply.error(not_allowed_message(call.command));
      case Route::ProgramCommand:
        return run_program_command(*owner, call, std::move(reply));
      case Route::CoreCommand:
        return run_core(owner, caller, call, std::move(reply));
    }
  };
}

}  // namespace shell::detail

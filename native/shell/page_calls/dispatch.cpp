/*
 * Takes a page call from arrival to its one answer. dispatch_page_call pins the application and
 * window, describes the caller, and lets route_call choose between refusal, the program's handler
 * and the core commands. The arguments stay unparsed text until a route has been chosen, and the
 * Reply is moved along so that whoever ends up with the call answers it.
 */
#include "shell/page_calls/dispatch.h"

#include <nlohmann/json.hpp>

#include "shell/config/access_tables.h"
#include "shell/core/main_thread.h"
#include "shell/page_calls/core_commands/core_commands.h"

namespace shell {
namespace {

const AccessTables kNoGrants{};

void run_program_command(const CommandTable& table, PageCall& call, Reply reply) {
  // Checks only that the arguments are well-formed JSON; the handler receives the original text,
  // not a parsed value.
  if (!call.command || !nlohmann::json::accept(call.args_json)) return reply.refuse(Refusal::NotFound);
  Invocation invocation{*call.command, std::move(call.args_json), std::move(reply)};
  // The reply now lives in the invocation, so the refusal has to go through it. If a handler
  // answered and still returned false, this refusal has no effect, since only the first answer
  // counts.
  if (!table.program_commands || !table.program_commands(invocation)) invocation.reply.refuse(Refusal::NotFound);
}

void run_core(const CommandTable& table, const WindowHandle& caller, const PageCall& call, Reply reply) {
  // With exceptions off, malformed text yields a discarded value, which the next line tests.
  const auto args = nlohmann::json::parse(call.args_json, nullptr, /*allow_exceptions=*/false);
  if (!args.is_discarded() && call.command && run_core_command(table, caller, *call.command, args, reply)) return;
  reply.refuse(Refusal::NotFound);
}

}  // namespace

Route route_call(const AccessTables& tables, const CallerInfo& caller) {
  const bool core = caller.command.starts_with(kCorePrefix);
  // A local page's own program commands bypass the tables unless the program asks otherwise.
  if (!core && caller.context == CallContext::Local && !tables.own_commands_have_rules) return Route::ProgramCommand;
  // Reached by core commands from any page, by remote pages, and by local ones when the program's
  // own commands have rules; each needs at least one matching grant.
  if (matching_grants(tables, caller).empty()) return Route::Refused;
  return core ? Route::CoreCommand : Route::ProgramCommand;
}

void dispatch_page_call(const std::weak_ptr<const CommandTable>& table, const WeakWindowHandle& caller, PageCall call,
                        Reply reply) {
  assert_main_thread();
  // The locked pointers keep both alive until the call has been dispatched.
  const auto owner = table.lock();
  const auto window = caller.lock();
  if (!owner || !window) return reply.refuse(Refusal::NotFound);

  // A call without a name goes by the empty one, which no rule grants and no handler takes.
  const std::string_view command = call.command ? std::string_view(*call.command) : std::string_view();
  const CallerInfo info{command, window->label(), window->label(), call_context(call), call.document_url};
  switch (route_call(owner->context.access ? *owner->context.access : kNoGrants, info)) {
    case Route::Refused:
      return reply.refuse(Refusal::NotAllowed);
    case Route::ProgramCommand:
      return run_program_command(*owner, call, std::move(reply));
    case Route::CoreCommand:
      return run_core(*owner, *window, call, std::move(reply));
  }
}

}  // namespace shell

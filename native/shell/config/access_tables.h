#pragma once

// Who may call which command: the tables the build resolves from the access configuration.

#include <optional>
#include <span>
#include <string_view>

namespace shell {

enum class CallContext { Local, Remote };

struct Grant {
  CallContext context = CallContext::Local;
  std::string_view remote_url_pattern;         // glob over the calling document's address; remote grants only
  std::span<const std::string_view> windows;   // glob patterns over the calling window's label
  std::span<const std::string_view> webviews;  // glob patterns over the calling web view's label
  std::optional<std::string_view> scope;       // extra data handed to the command with the call
};

struct CommandGrants {
  std::string_view command;  // "plugin:window|title", or a program command such as "site_url"
  std::span<const Grant> grants;
};

struct AccessTables {
  std::span<const CommandGrants> allowed;
  std::span<const CommandGrants> denied;
  // Whether the program's own (plain) commands are looked up in the tables when a local page
  // calls them; when false, local pages may call every program command.
  bool own_commands_have_rules = false;

  const CommandGrants* find_allowed(std::string_view command) const { return find(allowed, command); }
  const CommandGrants* find_denied(std::string_view command) const { return find(denied, command); }

 private:
  static const CommandGrants* find(std::span<const CommandGrants> table, std::string_view command) {
    for (const auto& entry : table)
      if (entry.command == command) return &entry;
    return nullptr;
  }
};

}  // namespace shell

#pragma once

#include <functional>
#include <string>
#include <utility>

namespace shell {

// Delivers the one answer of a page call: a JSON text, or an error message that rejects the
// page's promise as it stands. May be moved to any thread; only the first answer counts.
class Reply {
 public:
  using Deliver = std::function<void(bool ok, std::string payload)>;

  Reply() = default;
  explicit Reply(Deliver deliver) : deliver_(std::move(deliver)) {}

  void json(std::string json_text) { send(true, std::move(json_text)); }
  void error(std::string message) { send(false, std::move(message)); }

 private:
  void send(bool ok, std::string payload) {
    if (auto deliver = std::exchange(deliver_, nullptr)) deliver(ok, std::move(payload));
  }
  Deliver deliver_;
};

// One page call that passed the access rules, handed to the program's command handler.
struct Invocation {
  std::string command;
  std::string args_json;
  Reply reply;
};

// Returns true when it took the call (and answers it now or later through `reply`), false
// when the command is not its own.
using CommandHandler = std::function<bool(Invocation&)>;

}  // namespace shell

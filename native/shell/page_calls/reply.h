#pragma once

#include <functional>
#include <string>
#include <utility>

#include "shell/page_calls/refusal.h"

namespace shell {

// Delivers the one answer of a page call: a JSON text, or one of the two refusals, which
// rejects the page's promise naming the command as the page sent it. May be moved to any
// thread; only the first answer counts.
class Reply {
 public:
  // `deliver` gets the answer's JSON text, or with ok false the refusal's (refusal_json).
  using Deliver = std::function<void(bool ok, std::string json)>;

  Reply() = default;
  // `name_json`: the command's name as the page sent it (PageCall::name_json).
  explicit Reply(Deliver deliver, std::string name_json = {})
      : deliver_(std::move(deliver)), name_json_(std::move(name_json)) {}

  void json(std::string json_text) { send(true, std::move(json_text)); }
  void refuse(Refusal why) { send(false, refusal_json(why, name_json_)); }

 private:
  void send(bool ok, std::string payload) {
    if (auto deliver = std::exchange(deliver_, nullptr)) deliver(ok, std::move(payload));
  }
  Deliver deliver_;
  std::string name_json_;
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

#pragma once

#include <string>
#include <string_view>

namespace shell {

// The only two ways a page call is refused.
enum class Refusal {
  NotAllowed,  // the access rules refuse it
  NotFound,    // no handler takes it: an unknown command, or one with no name or arguments to read
};

// "Command {} not allowed by ACL" and "Command {} not found", with `name` put in as it is.
std::string not_allowed_message(std::string_view name);
std::string not_found_message(std::string_view name);

// The refusal of a call whose name the page sent as `name_json`, written as JSON text (a JSON
// string), which is how it travels to the bridge's isolated side.
//
// The page must get its name back exactly as it sent it, and two things on the way cannot
// carry every script string: the native side's texts are UTF-8, which ends at a lone
// surrogate, and WebKit hands a rejection to the page as a C string, which ends at a NUL. So
// the isolated side sends the name as JSON text (a string's JSON escapes both), the refusal
// quotes those escapes as they are, and the isolated side reads the JSON back into the text
// the page's promise is rejected with. A name that is no string appears as its JSON text
// ("42", "null"), a missing one as "undefined", the word the bridge's own invoke() sends.
std::string refusal_json(Refusal why, std::string_view name_json);

}  // namespace shell

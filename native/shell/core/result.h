#pragma once

#include <string>
#include <utility>

#include "base/expected.h"

namespace shell {

// What went wrong, in words. Errors travel up to the one place that decides whether they are
// fatal; nothing below that place prints them.
struct Error {
  std::string message;
};

template <typename T>
using Result = base::Expected<T, Error>;
using Status = base::Expected<void, Error>;

// The error a Result or Status returns: `return fail("the window is gone");`.
inline base::Unexpected<Error> fail(std::string message) { return base::Unexpected(Error{std::move(message)}); }

}  // namespace shell

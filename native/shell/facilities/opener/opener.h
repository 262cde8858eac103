#pragma once

#include <string>

#include "shell/app/facility.h"
#include "shell/core/result.h"

namespace shell {

// Hands an address to the desktop's default handler for its scheme (the user's browser for
// web pages, the mail or telephone program for "mailto:" and "tel:").
class Opener : public Facility {
 public:
  std::string_view name() const override { return "opener"; }

  // Starts the handler with `target`, unchanged, as its one argument; no shell is involved.
  // Returns once the handler process has been started, without waiting for it. Blocks while
  // it looks the handler up and starts it, so callers keep it off the main thread. An error
  // when nothing could be started.
  Status open(const std::string& target) const;
};

}  // namespace shell

/*
 * Puts the exception being handled into words and reports it through a failed check or GLib's log,
 * depending on the build.
 */
#include "shell/core/c_entry.h"

#include <glib.h>

#include <exception>
#include <string>

#include "base/checks.h"

namespace shell {
namespace {

std::string what_escaped() noexcept {
  try {
    // Rethrowing the current exception lets the handlers below sort it by type; with none being
    // handled, this would terminate the process.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of no standard type";
  }
}

}  // namespace

void report_escaped_exception(const char* where) noexcept {
  const std::string what = what_escaped();
  if constexpr (base::kChecksEnabled) {
    const std::string message = std::string("an exception reached ") + where + ": " + what;
    base::check_failed(message.c_str(), __FILE__, __LINE__);
  }
  g_log("qiro-shell", G_LOG_LEVEL_WARNING, "an exception reached %s: %s", where, what.c_str());
}

}  // namespace shell

/*
 * Opens an address through the Opener facility on a pool thread and reports a failure.
 */
#include "src/navigation/external.h"

#include <cstdio>
#include <string>

#include "shell/core/blocking_pool.h"
#include "shell/facilities/opener/opener.h"

namespace qiro::navigation {

void open_external(const shell::AppHandle& app, const url::Url& target) {
  // The job may run after the caller has returned, so it takes copies of the handle and the
  // address text.
  shell::run_blocking([app, text = target.href()] {
    const auto* opener = app.facility<shell::Opener>();
    if (!opener) return;
    const shell::Status status = opener->open(text);
    if (status.has_value()) return;
    const std::string line = "не открыть " + text + " в браузере: " + status.error().message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  });
}

}  // namespace qiro::navigation

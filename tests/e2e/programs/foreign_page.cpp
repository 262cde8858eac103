// The program starting on a packaged page of the tests' own (pages/foreign.html) in place of
// the splash page, standing for a document of another origin than the site's in the main
// window, with stand-in capture devices. Its pages' policy lets it frame and fetch web pages,
// which the splash page's does not.

#include <array>

#include "mock_capture.h"
#include "src/app/app_context.h"
#include "src/app/run.h"

namespace qiro::e2e {
const shell::AssetTable& foreign_pages();
}

int main() {
  const shell::AppConfig& product = *qiro::app_context().config;
  static std::array<shell::WindowEntry, 1> windows{product.windows[0]};
  windows[0].url = "foreign.html";
  static shell::AppConfig config = product;
  config.windows = windows;
  config.security.content_security_policy = "default-src 'self' http: https:";
  static const shell::AppContext context{&config, &qiro::e2e::foreign_pages(), qiro::app_context().access};
  qiro::run_with(context, qiro::e2e::enable_mock_capture);
}

// The program with a packaged page of the tests' own in place of the splash page, standing
// for a document of another origin than the site's in the main window, with stand-in capture
// devices. Its pages' policy lets it frame and fetch web pages, which the splash page's does not.

#include "mock_capture.h"
#include "src/lib/app_context.h"
#include "src/lib/run.h"

namespace qiro::e2e {
const shell::AssetTable& foreign_pages();
}

int main() {
  static const shell::AppConfig config = [] {
    shell::AppConfig relaxed = *qiro::app_context().config;
    relaxed.security.content_security_policy = "default-src 'self' http: https:";
    return relaxed;
  }();
  static const shell::AppContext context{&config, &qiro::e2e::foreign_pages(), qiro::app_context().access};
  qiro::run_with(context, qiro::e2e::enable_mock_capture);
}

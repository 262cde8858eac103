// The program with the test's own packaged pages in place of the splash page, and stand-in
// capture devices.

#include "mock_capture.h"
#include "src/app/app_context.h"
#include "src/app/run.h"

namespace qiro::e2e {
const shell::AssetTable& test_pages();
}

int main() {
  static const shell::AppContext context{qiro::app_context().config, &qiro::e2e::test_pages(),
                                         qiro::app_context().access};
  qiro::run_with(context, qiro::e2e::enable_mock_capture);
}

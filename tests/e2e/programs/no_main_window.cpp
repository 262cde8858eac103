// The program built from a configuration without the window "main".

#include "src/app/app_context.h"
#include "src/app/run.h"

int main() {
  static shell::AppConfig config = *qiro::app_context().config;
  config.windows = {};
  static const shell::AppContext context{&config, qiro::app_context().pages, qiro::app_context().access};
  qiro::run_with(context);
}

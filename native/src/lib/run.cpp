#include "lib/run.h"

#include "app/app.h"
#include "core/fatal.h"
#include "lib/app_context.h"
#include "lib/main_window.h"

namespace qiro {

void run() { run_with(app_context()); }

void run_with(const shell::AppContext& context) {
  shell::AppBuilder builder;
  // Facilities, in the order they are set up.

  builder.setup(create_main_window);

  auto app = std::move(builder).build(context);
  if (!app.ok()) shell::fatal("error while running the application: " + app.message());
  std::move(app.value()).run();
}

}  // namespace qiro

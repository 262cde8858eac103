#include "src/app/run.h"

#include "shell/app/app.h"
#include "shell/app/termination_signals.h"
#include "shell/core/fatal.h"
#include "shell/facilities/opener/opener.h"
#include "shell/facilities/settings/settings_facility.h"
#include "shell/facilities/single_instance/single_instance.h"
#include "shell/facilities/sound/sound_facility.h"
#include "shell/facilities/window_state/window_state_facility.h"
#include "shell/facilities/zoom_level/zoom_level_facility.h"
#include "src/app/app_context.h"
#include "src/app/page_commands.h"
#include "src/main_window/main_window.h"
#include "src/site/first_check.h"

namespace qiro {
namespace {

// The site's first probe, started while the window and its web view are still being built, so
// that the splash page's question finds its answer waiting.
class ProbeAhead final : public shell::Facility {
 public:
  std::string_view name() const override { return "probe_ahead"; }
  shell::Status setup(const shell::AppHandle&) override {
    site::first_check().start(probe_site);
    return {};
  }
};

}  // namespace

void run() { run_with(app_context()); }

void run_with(const shell::AppContext& context, std::function<void(const shell::AppHandle&)> after_setup) {
  // A session may end while the program is still starting; that ends it as a close would.
  shell::catch_termination_signals();
  shell::AppBuilder builder;
  // Facilities, in the order they are set up.
  // Another start only brings the window forward; what it was started with does not matter,
  // but its startup notification ends there, so the launcher stops showing it as starting.
  builder.register_facility(std::make_unique<shell::SingleInstance>(
      [](const shell::AppHandle& app, const std::vector<std::string>&, const std::string&, std::string startup_id) {
        focus_main_window(app, std::move(startup_id));
      }));
  // Only the copy that shows the window gets here: one that handed over has ended.
  builder.register_facility(std::make_unique<ProbeAhead>());
  // The window comes back where and how it was left; whether it was shown is not remembered.
  builder.register_facility(std::make_unique<shell::window_state::WindowStateFacility>(
      shell::window_state::WindowAspects::all().without(shell::window_state::Aspect::Visible)));
  // The page zoom the user chose on the site comes back with it.
  builder.register_facility(std::make_unique<shell::zoom_level::ZoomLevelFacility>());
  // The program's own settings, kept beside the window's state.
  builder.register_facility(std::make_unique<shell::SettingsFacility>());
  // The window's sound, off or on, comes back as it was left; kept in those settings.
  builder.register_facility(std::make_unique<shell::SoundFacility>());
  // Links leave the window only through the navigation and new-window hooks, which use it.
  builder.register_facility(std::make_unique<shell::Opener>());

  builder.command_handler(handle_page_command);
  builder.setup([after_setup = std::move(after_setup)](const shell::AppHandle& app) {
    shell::Status status = create_main_window(app);
    if (status.has_value() && after_setup) after_setup(app);
    return status;
  });

  auto app = std::move(builder).build(context);
  if (!app.has_value()) shell::fatal("error while running the application: " + app.error().message);
  std::move(app.value()).run();
}

}  // namespace qiro

/*
 * Carries window geometry across runs by linking the application's life cycle to a record cache.
 * Set-up parses the state file into the cache, each new window is restored from it and then
 * tracked into it, and exit writes it back. Set-up has to come first: until it has made the cache,
 * new windows are neither restored nor tracked, and saving fails.
 */
#include "shell/facilities/window_state/window_state_facility.h"

#include "shell/app/app.h"
#include "shell/facilities/window_state/gtk_window_control.h"
#include "shell/facilities/window_state/record_json.h"
#include "shell/facilities/window_state/window_tracking.h"
#include "shell/storage/config_folder.h"
#include "shell/storage/whole_file.h"

namespace shell::window_state {

WindowStateFacility::WindowStateFacility(WindowAspects aspects, std::string file_name)
    : aspects_(aspects), file_name_(std::move(file_name)) {}

std::optional<std::filesystem::path> WindowStateFacility::directory(const AppHandle& app) const {
  // Without a configuration there is no identifier to find the folder by, so set-up starts with no
  // records and saving fails.
  const AppConfig* config = app.context().config;
  if (!config) return std::nullopt;
  return storage::config_folder(config->identity.identifier);
}

Status WindowStateFacility::setup(const AppHandle& app) {
  // A file that is missing, unreadable or not a record file is no saved state at all; it
  // stays untouched until the next save replaces it.
  RecordMap records;
  if (const auto folder = directory(app))
    if (const auto text = storage::read_whole_file(*folder / file_name_))
      if (auto parsed = read_records(*text)) records = std::move(*parsed);
  cache_ = std::make_shared<RecordCache>(std::move(records));
  // Succeeds even when nothing could be read, so a bad state file never fails the set-up.
  return {};
}

void WindowStateFacility::window_created(const AppHandle&, const WindowHandle& window) {
  GtkWindow* gtk_window = window.gtk_window();
  auto control = GtkWindowControl::of(gtk_window);
  if (!cache_ || !control) return;
  cache_->restore(window.label(), *control, GdkMonitorLayout(gtk_widget_get_display(GTK_WIDGET(gtk_window))), aspects_);
  cache_->ensure_record(window.label());
  track_window(gtk_window, window.label(), cache_, aspects_);
}

void WindowStateFacility::exiting(const AppHandle& app) {
  (void)save(app);  // nobody to tell at exit; the previous file stays
}

Status WindowStateFacility::save(const AppHandle& app) {
  const auto folder = directory(app);
  if (!folder) return fail("no configuration folder: neither XDG_CONFIG_HOME nor a home folder is known");
  if (!cache_) return fail("window state: not set up");
  // Looks a window up by label at the time of saving; null means it is gone or offers no control.
  // It holds `app` by reference, so it must not outlive this call.
  const auto find_window = [&app](std::string_view label) -> std::unique_ptr<WindowControl> {
    const auto window = app.window(label);
    auto control = window ? GtkWindowControl::of(window->gtk_window()) : std::nullopt;
    if (!control) return nullptr;
    return std::make_unique<GtkWindowControl>(*control);
  };
  // The cache hands the records to the writer, which turns them into text and replaces the whole
  // file.
  return cache_->save(find_window, aspects_, [&](const RecordMap& records) {
    return storage::replace_file(*folder, file_name_, write_records(records));
  });
}

}  // namespace shell::window_state

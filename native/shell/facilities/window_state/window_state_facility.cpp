#include "shell/facilities/window_state/window_state_facility.h"

#include <functional>
#include <future>

#include "shell/app/app.h"
#include "shell/core/c_entry.h"
#include "shell/core/main_thread.h"
#include "shell/facilities/window_state/gtk_window_control.h"
#include "shell/facilities/window_state/record_json.h"
#include "shell/facilities/window_state/window_tracking.h"
#include "shell/storage/config_folder.h"
#include "shell/storage/whole_file.h"

namespace shell::window_state {
namespace {

Result<WindowAspects> aspects_from(std::uint32_t bits) {
  const auto aspects = WindowAspects::from_bits(bits);
  if (!aspects) return fail("Invalid state flags bits: " + std::to_string(bits));
  return *aspects;
}

// The windows are the main loop's; a caller on another thread waits there for the answer.
// The wait is a worker's, never the main thread's.
Status on_main_loop(std::function<Status()> work) {
  if (on_main_thread()) return work();
  auto promise = std::make_shared<std::promise<Status>>();
  auto answer = promise->get_future();
  post_to_main([promise, work = std::move(work)] {
    // The waiting thread gets an answer whatever the work does.
    promise->set_value(
        guard_c_entry("a window-state operation", Status(fail("window state: the operation failed")), work));
  });
  return answer.get();
}

}  // namespace

WindowStateFacility::WindowStateFacility(WindowAspects aspects, std::string file_name)
    : aspects_(aspects), file_name_(std::move(file_name)) {}

std::optional<std::filesystem::path> WindowStateFacility::directory(const AppHandle& app) const {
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
  return {};
}

void WindowStateFacility::window_created(const AppHandle&, const WindowHandle& window) {
  GtkWindow* gtk_window = window.gtk_window();
  if (!cache_ || !gtk_window) return;
  GtkWindowControl control(gtk_window);
  const GdkMonitorLayout layout(gtk_widget_get_display(GTK_WIDGET(gtk_window)));
  // A restore that fails half-way leaves the window with what it got so far.
  (void)cache_->restore(window.label(), control, layout, aspects_);
  cache_->ensure_record(window.label());
  track_window(gtk_window, window.label(), cache_, aspects_);
}

void WindowStateFacility::exiting(const AppHandle& app) {
  (void)save(app, aspects_);  // nobody to tell at exit; the previous file stays
}

Status WindowStateFacility::save(const AppHandle& app, WindowAspects aspects) {
  const auto folder = directory(app);
  if (!folder) return fail("no configuration folder: neither XDG_CONFIG_HOME nor a home folder is known");
  if (!cache_) return fail("window state: not set up");
  const auto find_window = [&app](std::string_view label) -> std::unique_ptr<WindowControl> {
    const auto window = app.window(label);
    if (!window || !window->gtk_window()) return nullptr;
    return std::make_unique<GtkWindowControl>(window->gtk_window());
  };
  return cache_->save(find_window, aspects, [&](const RecordMap& records) {
    return storage::replace_file(*folder, file_name_, write_records(records));
  });
}

Status WindowStateFacility::save_window_state(const AppHandle& app, std::uint32_t aspect_bits) {
  const auto aspects = aspects_from(aspect_bits);
  if (!aspects.has_value()) return fail(aspects.error().message);
  return on_main_loop([this, &app, aspects = aspects.value()] { return save(app, aspects); });
}

Status WindowStateFacility::restore_state(const AppHandle& app, std::string_view label, std::uint32_t aspect_bits) {
  const auto aspects = aspects_from(aspect_bits);
  if (!aspects.has_value()) return fail(aspects.error().message);
  return on_main_loop([this, &app, label, aspects = aspects.value()]() -> Status {
    const auto window = app.window(label);
    GtkWindow* gtk_window = window ? window->gtk_window() : nullptr;
    if (!gtk_window) return fail("Couldn't find window with label: " + std::string(label));
    if (!cache_) return fail("window state: not set up");
    GtkWindowControl control(gtk_window);
    const GdkMonitorLayout layout(gtk_widget_get_display(GTK_WIDGET(gtk_window)));
    return cache_->restore(label, control, layout, aspects);
  });
}

}  // namespace shell::window_state

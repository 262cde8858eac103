/*
 * Creates the main window from its configuration entry and brings it forward on request, finding
 * it by kMainWindowLabel both times.
 */
#include "lib/main_window.h"

#include <string>

#include "core/fatal.h"

namespace qiro {
namespace {

// The result points into config.windows, so it is good only while that list stays as it is.
const shell::WindowEntry* find_entry(const shell::AppConfig& config, std::string_view label) {
  for (const auto& entry : config.windows)
    if (entry.label == label) return &entry;
  return nullptr;
}

shell::WebViewHooks main_window_hooks() {
  shell::WebViewHooks hooks;
  // The window is titled exactly as the page is, an empty title included.
  hooks.title_changed = [](const shell::WindowHandle& window, const std::string& title) { window.set_title(title); };
  return hooks;
}

}  // namespace

shell::Status create_main_window(const shell::AppHandle& app) {
  const auto& config = *app.context().config;
  const shell::WindowEntry* entry = find_entry(config, kMainWindowLabel);
  // A configuration without the entry stops the program here; a window that fails to build is
  // returned as an error instead.
  if (!entry) shell::fatal("в " + std::string(config.source_name) + " нет окна main");

  auto window = app.create_window(*entry, main_window_hooks());
  if (!window.ok()) return shell::Error{window.message()};
  return {};
}

void focus_main_window(const shell::AppHandle& app) {
  const auto window = app.window(kMainWindowLabel);
  // With no window under that label, the request is quietly dropped.
  if (!window) return;
  window->unminimize();
  window->show();
  window->set_focus();
}

}  // namespace qiro

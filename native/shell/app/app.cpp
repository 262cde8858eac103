#include "app/app.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "app/log.h"
#include "app/page_calls.h"
#include "core/fatal.h"
#include "core/main_thread.h"
#include "window/web_context.h"
#include "window/window_factory.h"

namespace shell {
namespace {

using detail::AppState;
using detail::WindowState;

void stop_when_last_window_gone(const std::shared_ptr<AppState>& app, const WindowState& gone) {
  {
    std::lock_guard lock(app->windows_mutex);
    std::erase_if(app->windows, [&](const auto& w) { return w.get() == &gone; });
    if (!app->windows.empty() || app->exiting) return;
  }
  app->exiting = true;
  const AppHandle handle(app);
  for (auto& facility : app->facilities) facility->exiting(handle);
  gtk_main_quit();
}

GtkWindow* find_parent(AppState& app, const WindowEntry& entry) {
  if (!entry.parent) return nullptr;
  std::lock_guard lock(app.windows_mutex);
  for (const auto& w : app.windows)
    if (w->label == *entry.parent) return w->window;
  return nullptr;
}

// The loop's first turn: the windows the configuration opens by itself, then the setup step.
void first_turn(const AppHandle& handle, AppState& app) {
  for (const auto& entry : app.context.config->windows) {
    if (!entry.create) continue;
    auto window = handle.create_window(entry, {});
    if (!window.ok()) fatal("Failed to setup app: " + window.message());
  }
  const Status status = app.setup(handle);
  if (!status.ok()) fatal("Failed to setup app: error encountered during setup hook: " + status.message());
}

}  // namespace

AppHandle::AppHandle(std::shared_ptr<detail::AppState> state) : state_(std::move(state)) {}

const AppContext& AppHandle::context() const { return state_->context; }

std::optional<WindowHandle> AppHandle::window(std::string_view label) const {
  std::lock_guard lock(state_->windows_mutex);
  for (const auto& w : state_->windows)
    if (w->label == label) return WindowHandle(w);
  return std::nullopt;
}

std::vector<std::string> AppHandle::window_labels() const {
  std::lock_guard lock(state_->windows_mutex);
  std::vector<std::string> labels;
  for (const auto& w : state_->windows) labels.push_back(w->label);
  return labels;
}

std::vector<Facility*> AppHandle::facilities() const {
  std::vector<Facility*> list;
  for (const auto& f : state_->facilities) list.push_back(f.get());
  return list;
}

Result<WindowHandle> AppHandle::create_window(const WindowEntry& entry, WebViewHooks hooks) const {
  assert_main_thread();
  AppState& app = *state_;
  if (!app.web_context) app.web_context = make_web_context(app.context, entry);

  detail::WindowParts parts;
  parts.web_context = app.web_context.get();
  parts.parent = find_parent(app, entry);
  parts.destroyed = [weak = std::weak_ptr<AppState>(state_)](WindowState& gone) {
    if (auto owner = weak.lock()) stop_when_last_window_gone(owner, gone);
  };
  if (app.context.config->bridge_enabled) {
    parts.page_calls = [weak = std::weak_ptr<AppState>(state_)](std::weak_ptr<WindowState> window) {
      return detail::page_call_sink(weak, std::move(window));
    };
  }
  auto built = detail::build_window(app.context, entry, std::move(hooks), std::move(parts));
  if (!built.ok()) return Error{built.message()};

  {
    std::lock_guard lock(app.windows_mutex);
    app.windows.push_back(built.value());
  }
  const WindowHandle window(built.value());
  for (auto& facility : app.facilities) facility->window_created(*this, window);
  detail::open_window(*built.value(), entry);
  return window;
}

void App::run() && {
  auto state = handle_.state_;
  post_to_main([handle = handle_, state] { first_turn(handle, *state); });
  gtk_main();

  // The last window is gone and the facilities have had their exit event. Let WebKit's
  // objects go while the process is whole, so its helper processes see an orderly end.
  state->web_context.reset();
  std::fflush(stdout);
  std::exit(0);
}

AppBuilder& AppBuilder::register_facility(std::unique_ptr<Facility> facility) {
  facilities_.push_back(std::move(facility));
  return *this;
}

AppBuilder& AppBuilder::command_handler(CommandHandler handler) {
  command_handler_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::setup(SetupStep step) {
  setup_ = std::move(step);
  return *this;
}

Result<App> AppBuilder::build(const AppContext& context) && {
  silence_library_logs();
  // Before GTK starts: the program name becomes the windows' WM_CLASS and the Wayland app id,
  // which docks match against the desktop entry of the same name to group the windows under
  // the application's launcher and icon.
  const std::string identifier(context.config->identity.identifier);
  g_set_prgname(identifier.c_str());
  g_set_application_name(std::string(context.config->identity.product_name).c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = std::getenv("DISPLAY");
    fatal(std::string("Failed to initialize GTK: cannot open display ") + (display ? display : "(DISPLAY is not set)"));
  }
  gdk_set_program_class(identifier.c_str());  // by default a capitalised copy of the name
  bind_main_thread();

  auto state = std::make_shared<AppState>();
  state->context = context;
  state->facilities = std::move(facilities_);
  state->command_handler = std::move(command_handler_);
  state->setup = std::move(setup_);

  const AppHandle handle(state);
  for (auto& facility : state->facilities) {
    const Status status = facility->setup(handle);
    if (!status.ok()) return Error{"facility " + std::string(facility->name()) + ": " + status.message()};
  }
  return App(handle);
}

}  // namespace shell

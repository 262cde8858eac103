#include "shell/app/app.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/app/app_state.h"
#include "shell/app/termination_signals.h"
#include "shell/core/c_entry.h"
#include "shell/core/fatal.h"
#include "shell/core/log.h"
#include "shell/core/main_thread.h"
#include "shell/page_calls/bridge.h"
#include "shell/window/web_context.h"
#include "shell/window/window_factory.h"

namespace shell {
namespace {

using detail::AppState;
using detail::WindowInstance;

// Runs `hook` of every facility in the order they were registered. One that throws is reported
// as any escape is (core/c_entry.h), and the others still have their turn.
template <typename F>
void each_facility(AppState& app, std::string_view hook, F&& call) {
  for (auto& facility : app.facilities) {
    const std::string where = std::string(hook) + " of the facility " + std::string(facility->name());
    guard_c_entry(where.c_str(), [&] { call(*facility); });
  }
}

// The application's exit event: the facilities' exit hooks, then the loop stops.
void end(const std::shared_ptr<AppState>& app) {
  if (app->exiting) return;
  app->exiting = true;
  const AppHandle handle(app);
  each_facility(*app, "the exit hook", [&](Facility& facility) { facility.exiting(handle); });
  gtk_main_quit();
}

void stop_when_last_window_gone(const std::shared_ptr<AppState>& app, const WindowInstance& gone) {
  if (app->windows->remove(gone)) end(app);
}

// Closes every window as a close its page agreed to, without asking the page or the user;
// the last one to go ends the application. The close waits behind the events already queued,
// so whatever the window went through before (a move the program has not yet heard of) is
// seen first.
void close_every_window(const std::shared_ptr<AppState>& app) {
  const auto windows = app->windows->all();
  if (windows.empty()) return end(app);
  for (const auto& window : windows) window.close_without_asking();
}

GtkWindow* find_parent(const AppState& app, const WindowEntry& entry) {
  if (!entry.parent) return nullptr;
  const auto parent = app.windows->find(*entry.parent);
  return parent ? parent->gtk_window() : nullptr;
}

// The loop's first turn: the windows the configuration opens by itself, then the setup step.
void first_turn(const AppHandle& handle, AppState& app) {
  if (app.exiting) return;  // ended before its first turn
  for (const auto& entry : app.context.config->windows) {
    if (!entry.create) continue;
    auto window = handle.create_window(entry, {});
    if (!window.has_value()) fatal("Failed to setup app: " + window.error().message);
  }
  const Status status = app.setup(handle);
  if (!status.has_value()) fatal("Failed to setup app: error encountered during setup hook: " + status.error().message);
}

// GTK 3 names the application's accessible, the name screen readers announce for it, after
// the program name, which here is the identifier the desktop groups the windows by; the
// program name must stay so. Its class is GTK's own, with one instance, so the name is taken
// from the application name there instead.
void name_accessible_application() {
  AtkObject* root = atk_get_root();
  if (!root) return;
  ATK_OBJECT_GET_CLASS(root)->get_name = [](AtkObject*) -> const gchar* {
    return guard_c_entry("the application's accessible name", static_cast<const gchar*>(nullptr),
                         [] { return g_get_application_name(); });
  };
}

}  // namespace

AppHandle::AppHandle(std::shared_ptr<detail::AppState> state) : state_(std::move(state)) {}

AppHandle AppHandle::without_windows(const AppContext& context) {
  auto state = std::make_shared<AppState>();
  state->context = context;
  return AppHandle(std::move(state));
}

const AppContext& AppHandle::context() const { return state_->context; }

std::optional<WindowHandle> AppHandle::window(std::string_view label) const { return state_->windows->find(label); }

std::vector<Facility*> AppHandle::facilities() const {
  std::vector<Facility*> list;
  for (const auto& f : state_->facilities) list.push_back(f.get());
  return list;
}

void AppHandle::set_notification_origins(NotificationOrigins origins) const {
  assert_main_thread();
  *state_->notification_origins = std::move(origins);
  if (state_->web_context) apply_notification_origins(state_->web_context.get(), *state_->notification_origins);
  for (const auto& window : state_->windows->all())
    if (WebKitWebView* web_view = window.web_view())
      mark_denied_origins(webkit_web_view_get_user_content_manager(web_view), *state_->notification_origins);
}

Result<WindowHandle> AppHandle::create_window(const WindowEntry& entry, WebViewHooks hooks) const {
  assert_main_thread();
  AppState& app = *state_;
  if (!app.web_context) {
    app.web_context = make_web_context(app.context);
    serve_notification_origins(app.web_context.get(), app.notification_origins);
  }

  detail::WindowParts parts;
  parts.web_context = app.web_context.get();
  parts.parent = find_parent(app, entry);
  parts.destroyed = [weak = std::weak_ptr<AppState>(state_)](WindowInstance& gone) {
    if (auto owner = weak.lock()) stop_when_last_window_gone(owner, gone);
  };
  auto built = detail::build_window(app.context, entry, std::move(hooks), std::move(parts));
  if (!built.has_value()) return fail(built.error().message);

  app.windows->add(built.value());
  const WindowHandle window(built.value());
  mark_denied_origins(webkit_web_view_get_user_content_manager(window.web_view()), *app.notification_origins);
  if (app.context.config->bridge_enabled)
    install_bridge(webkit_web_view_get_user_content_manager(window.web_view()), app.commands, WeakWindowHandle(window));
  each_facility(app, "the window hook", [&](Facility& facility) { facility.window_created(*this, window); });
  detail::open_window(*built.value(), entry, app.context.preconnect_origins);
  return window;
}

void App::run() && {
  auto state = handle_.state_;
  // A session that ends (or a Ctrl+C) closes the windows as the user would once the page
  // agreed, so everything that happens on a close happens then too and the process ends with
  // status 0; nobody is asked, as nobody may be there to answer. A signal that came while the
  // application was built ends it before its first turn, which then makes no window.
  on_termination_signals([weak = std::weak_ptr<AppState>(state)] {
    if (auto app = weak.lock()) close_every_window(app);
  });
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
  catch_termination_signals();  // before anything slow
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
  name_accessible_application();
  bind_main_thread();

  auto state = std::make_shared<AppState>();
  state->context = context;
  state->facilities = std::move(facilities_);
  state->setup = std::move(setup_);
  state->commands = std::make_shared<CommandTable>(CommandTable{context, state->windows, std::move(command_handler_)});

  const AppHandle handle(state);
  for (auto& facility : state->facilities) {
    const Status status = facility->setup(handle);
    if (!status.has_value()) return fail("facility " + std::string(facility->name()) + ": " + status.error().message);
  }
  return App(handle);
}

}  // namespace shell

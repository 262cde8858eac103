#include "shell/window/notifications/page_notifications.h"

#include <map>
#include <string>

#include "shell/core/gobject_ref.h"
#include "shell/core/main_thread.h"
#include "shell/core/signal.h"
#include "shell/window/notifications/desktop_notification.h"
#include "shell/window/window.h"

namespace shell::detail {
namespace {

struct Shown {
  GRef<WebKitNotification> page;
  std::string tag;
  DesktopNotificationId id = 0;  // none until the service has shown it
  // Run once the service has shown it (0: it could not): the one that replaces it waits for
  // its number, and keeps it until then.
  std::function<void(DesktopNotificationId)> then;
  std::shared_ptr<Shown> predecessor;
};

// Every notification of one window's pages that is on the desktop, by WebKit's number. One
// that is no longer here when the service has shown it is taken off again at once.
struct PageNotifications {
  std::weak_ptr<WindowInstance> window;
  std::map<guint64, std::shared_ptr<Shown>> shown;
  // Tagged notifications the page closed in this turn of the loop: WebKit closes one just
  // before it shows the one with its tag that replaces it, which then takes its place on the
  // desktop instead of a close and a new one.
  std::map<std::string, std::shared_ptr<Shown>> closing;
};

void ask_for_attention(const std::weak_ptr<WindowInstance>& weak) {
  const auto window = weak.lock();
  if (window && window->window && !gtk_window_is_active(window->window))
    gtk_window_set_urgency_hint(window->window, TRUE);
}

void bring_forward(const std::weak_ptr<WindowInstance>& weak, const std::string& activation) {
  const auto window = weak.lock();
  if (!window || !window->window) return;
  const WindowHandle handle(window);
  handle.unminimize();
  handle.show();
  handle.set_focus(activation);
}

void page_closed(const std::shared_ptr<PageNotifications>& all, guint64 number) {
  const auto found = all->shown.find(number);
  if (found == all->shown.end()) return;  // the user dismissed it, which closed it
  const std::shared_ptr<Shown> shown = found->second;
  all->shown.erase(found);
  if (shown->tag.empty()) {
    if (shown->id) close_desktop_notification(shown->id);
    return;
  }
  all->closing[shown->tag] = shown;
  post_to_main([weak = std::weak_ptr<PageNotifications>(all), shown] {
    const auto still = weak.lock();
    if (still) {
      const auto closing = still->closing.find(shown->tag);
      if (closing == still->closing.end() || closing->second != shown) return;  // replaced
      still->closing.erase(closing);
    }
    if (shown->id) close_desktop_notification(shown->id);
  });
}

// The notification `tag` names on the desktop now, which a new one with that tag replaces.
std::shared_ptr<Shown> take_predecessor(PageNotifications& all, const std::string& tag) {
  if (tag.empty()) return nullptr;
  if (const auto closing = all.closing.find(tag); closing != all.closing.end()) {
    auto predecessor = closing->second;
    all.closing.erase(closing);
    return predecessor;
  }
  // One WebKit did not close first.
  for (auto it = all.shown.begin(); it != all.shown.end(); ++it) {
    if (it->second->tag != tag) continue;
    auto predecessor = it->second;
    all.shown.erase(it);
    return predecessor;
  }
  return nullptr;
}

void send(const std::shared_ptr<PageNotifications>& all, const std::shared_ptr<Shown>& shown,
          DesktopNotificationId replaces) {
  const char* title = webkit_notification_get_title(shown->page.get());
  const char* body = webkit_notification_get_body(shown->page.get());
  const guint64 number = webkit_notification_get_id(shown->page.get());
  const std::weak_ptr<PageNotifications> weak_all = all;
  const std::weak_ptr<Shown> weak_shown = shown;

  DesktopNotification desktop;
  desktop.title = title ? title : "";
  desktop.body = body ? body : "";
  desktop.replaces = replaces;
  desktop.clicked = [window = all->window, weak_shown](const std::string& activation) {
    bring_forward(window, activation);
    if (const auto s = weak_shown.lock()) webkit_notification_clicked(s->page.get());
  };
  desktop.dismissed = [weak_all, weak_shown, number] {
    const auto still = weak_all.lock();
    const auto s = weak_shown.lock();
    if (!still || !s) return;
    still->shown.erase(number);
    webkit_notification_close(s->page.get());
  };
  DeliveryReport report;
  report.delivered = [weak_shown](DesktopNotificationId id) {
    const auto s = weak_shown.lock();
    if (!s) return close_desktop_notification(id);
    s->id = id;
    if (auto then = std::move(s->then)) then(id);
  };
  report.undelivered = [window = all->window, weak_shown] {
    ask_for_attention(window);
    const auto s = weak_shown.lock();
    if (auto then = s ? std::move(s->then) : nullptr) then(0);
  };
  notify_desktop(std::move(desktop), std::move(report));
}

bool show(const std::shared_ptr<PageNotifications>& all, WebKitNotification* notification) {
  const guint64 number = webkit_notification_get_id(notification);
  const char* tag = webkit_notification_get_tag(notification);
  auto shown = std::make_shared<Shown>();
  shown->page = GRef<WebKitNotification>::retain(notification);
  shown->tag = tag ? tag : "";
  const auto predecessor = take_predecessor(*all, shown->tag);
  all->shown[number] = shown;
  const std::weak_ptr<PageNotifications> weak_all = all;
  connect_signal_once<void(WebKitNotification*)>(notification, "closed", [weak_all, number](WebKitNotification*) {
    if (const auto still = weak_all.lock()) page_closed(still, number);
  });

  if (!predecessor || predecessor->id) {
    send(all, shown, predecessor ? predecessor->id : 0);
  } else {
    // The one it replaces is still on its way to the desktop.
    shown->predecessor = predecessor;
    predecessor->then = [weak_all, weak_shown = std::weak_ptr<Shown>(shown)](DesktopNotificationId id) {
      const auto still = weak_all.lock();
      const auto s = weak_shown.lock();
      if (!still || !s) return;
      s->predecessor.reset();
      send(still, s, id);
    };
  }
  ask_for_attention(all->window);
  return true;
}

}  // namespace

void attach_page_notifications(const std::shared_ptr<WindowInstance>& window) {
  auto all = std::make_shared<PageNotifications>();
  all->window = window;
  window->events.handle_notifications([all](WebKitNotification* notification) { return show(all, notification); });
  // A notification of a window that has gone would bring nothing forward.
  window->events.watch_destroyed([all] {
    for (const auto& [number, shown] : all->shown)
      if (shown->id) close_desktop_notification(shown->id);
    all->shown.clear();
  });
  // The window asked for attention for what happened while it was not in front; being in front
  // again is the answer.
  connect_signal<void(GtkWindow*, GParamSpec*)>(window->window, "notify::is-active", [](GtkWindow* self, GParamSpec*) {
    if (gtk_window_is_active(self)) gtk_window_set_urgency_hint(self, FALSE);
  });
}

}  // namespace shell::detail

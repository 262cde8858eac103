/*
 * Sends notifications to the desktop's notification service over D-Bus and brings its signals back
 * to the callbacks of the notification they concern. A request waits while the connection opens,
 * then goes out as a Notify call; the id in the answer becomes the key under which its callbacks
 * are kept. Later signals carry that id, and one whose id has no entry is ignored. All of this
 * state sits in one process-wide object, which the public functions enter on the main thread.
 */
#include "shell/window/notifications/desktop_notification.h"

#include <gio/gio.h>

#include <map>
#include <memory>
#include <vector>

#include "shell/core/c_entry.h"
#include "shell/core/gobject_ref.h"
#include "shell/core/main_thread.h"
#include "shell/core/session_bus.h"

namespace shell {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kAnswerWithinMs = 5000;

struct Pending {
  DesktopNotification notification;
  DeliveryReport report;
};

// What a shown notification still answers to.
struct Shown {
  std::function<void()> action;
  std::function<void(const std::string&)> clicked;
  std::function<void()> dismissed;
  std::string activation;  // the startup id the service gave for the click that comes next
};

// The service's reason for a notification it closed because it was asked to.
constexpr guint32 kClosedByCall = 3;

// Actions go out as a flat list of key and label pairs: an action labelled "Open" gives "default",
// "Open", "action", "Open", while a click handler alone gives "default" with an empty label. The
// result is a floating variant, which the D-Bus call takes over.
GVariant* notify_parameters(const DesktopNotification& n) {
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  // "default" is what a click on the notification itself invokes.
  if (n.clicked || n.action) {
    g_variant_builder_add(&actions, "s", "default");
    g_variant_builder_add(&actions, "s", n.action ? n.action_label.c_str() : "");
  }
  if (n.action) {
    g_variant_builder_add(&actions, "s", "action");
    g_variant_builder_add(&actions, "s", n.action_label.c_str());
  }
  // A string in a GVariant must not be null, hence the empty fallback when no program name is set.
  const char* program = g_get_prgname() ? g_get_prgname() : "";
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(program));
  const char* application = g_get_application_name() ? g_get_application_name() : program;
  // Application name, the notification to replace, icon, summary, body, actions, hints, the
  // service's own timeout.
  return g_variant_new("(susssasa{sv}i)", application, n.replaces, program, n.title.c_str(), n.body.c_str(), &actions,
                       &hints, -1);
}

// One connection for the whole run, opened on first use: a service tells of a picked action
// only to the connection that sent the notification.
class NotificationService {
 public:
  static NotificationService& instance() {
    static auto* service = new NotificationService;  // lives as long as the process; never torn down
    return *service;
  }

  // Sends at once when connected and queues while the connection is opening. After a failed
  // attempt there is no other: each later request is reported undelivered straight away.
  void notify(Pending pending) {
    if (connection_) return send(std::move(pending));
    if (unavailable_) {
      if (pending.report.undelivered) pending.report.undelivered();
      return;
    }
    waiting_.push_back(std::move(pending));
    // Only the request that finds the queue empty starts connecting; a second or third joins the
    // attempt under way.
    if (waiting_.size() == 1) connect();
  }

  // The callbacks are forgotten before the service is asked, so the NotificationClosed signal that
  // follows finds no entry and runs nothing.
  void close(DesktopNotificationId id) {
    shown_.erase(id);
    if (!connection_ || id == 0) return;
    g_dbus_connection_call(connection_.get(), kService, kPath, kService, "CloseNotification", g_variant_new("(u)", id),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, kAnswerWithinMs, nullptr, nullptr, nullptr);
  }

 private:
  void connect() {
    const std::string address = session_bus_address();
    g_dbus_connection_new_for_address(
        address.c_str(), kSessionBusConnectionFlags, nullptr, nullptr,
        +[](GObject*, GAsyncResult* result, gpointer) {
          GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, nullptr);
          guard_c_entry("the notification service's connection", [&] { instance().connected(connection); });
        },
        nullptr);
  }

  void connected(GDBusConnection* connection) {
    connection_ = GRef<GDBusConnection>::adopt(connection);
    unavailable_ = !connection_;
    if (connection_) {
      // Subscribed before the waiting requests are sent, so that no signal about them is missed.
      for (const char* signal : {"ActivationToken", "ActionInvoked", "NotificationClosed"})
        g_dbus_connection_signal_subscribe(connection_.get(), kService, kService, signal, kPath, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, &NotificationService::on_signal, nullptr, nullptr);
    }
    // By now either the connection or the unavailable flag is set, so replaying sends or reports
    // each request and never queues it again.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& pending : waiting) notify(std::move(pending));
  }

  void send(Pending pending) {
    // Built in its own statement because the call below moves from `pending`. The heap copy made
    // there belongs to sent(), which frees it whether the call succeeded or not.
    GVariant* parameters = notify_parameters(pending.notification);
    g_dbus_connection_call(connection_.get(), kService, kPath, kService, "Notify", parameters, G_VARIANT_TYPE("(u)"),
                           G_DBUS_CALL_FLAGS_NONE, kAnswerWithinMs, nullptr, &NotificationService::sent,
                           new Pending(std::move(pending)));
  }

  static void sent(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    guard_c_entry("the notification service's answer", [&] {
      if (!reply) {
        if (pending->report.undelivered) pending->report.undelivered();
        return;
      }
      guint32 id = 0;
      g_variant_get(reply, "(u)", &id);
      DesktopNotification& n = pending->notification;
      auto& shown = instance().shown_;
      // A replaced notification is gone without a word, as the one that replaces it takes its
      // place (and, with most services, its number).
      if (n.replaces) shown.erase(n.replaces);
      // Stored after the erase above: if 7 is replaced and the service answers 7 again, the
      // reverse order would drop the new callbacks.
      if (n.action || n.clicked || n.dismissed)
        shown[id] = Shown{std::move(n.action), std::move(n.clicked), std::move(n.dismissed), {}};
      // Runs last, so a report that closes the notification at once finds its entry already in
      // place.
      if (pending->report.delivered) pending->report.delivered(id);
    });
  }

  static void on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                        GVariant* parameters, gpointer) {
    guard_c_entry("the notification service's signal", [&] { heard(signal, parameters); });
  }

  static void heard(const gchar* signal, GVariant* parameters) {
    auto& shown = instance().shown_;
    guint32 id = 0;
    if (g_str_equal(signal, "NotificationClosed")) {
      if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) return;
      guint32 reason = 0;
      g_variant_get(parameters, "(uu)", &id, &reason);
      const auto found = shown.find(id);
      if (found == shown.end()) return;
      // Taken out before the entry is erased and run afterwards, so the callback can send or close
      // notifications without disturbing this lookup.
      auto dismissed = std::move(found->second.dismissed);
      shown.erase(found);
      if (reason != kClosedByCall && dismissed) dismissed();
      return;
    }
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
    // Borrowed from `parameters`, so it is not freed here and must be copied to outlive the call.
    const gchar* what = nullptr;
    g_variant_get(parameters, "(u&s)", &id, &what);
    const auto found = shown.find(id);
    if (found == shown.end()) return;
    Shown& notification = found->second;
    if (g_str_equal(signal, "ActivationToken")) {
      notification.activation = what;
      return;
    }
    // Copies: what they run may close the notification, which forgets it.
    if (g_str_equal(what, "default") && notification.clicked) {
      auto clicked = notification.clicked;
      return clicked(notification.activation);
    }
    // Without a click handler, "default" lands here too, so clicking the notification and pressing
    // its button both run the action.
    if (notification.action) {
      auto action = notification.action;
      action();
    }
  }

  GRef<GDBusConnection> connection_;
  bool unavailable_ = false;
  std::vector<Pending> waiting_;
  // By the service's id, only for notifications with a callback; an entry goes when its
  // notification is closed or replaced.
  std::map<guint32, Shown> shown_;
};

}  // namespace

// Returns without waiting for the service's answer, though `undelivered` may run before it returns
// if connecting has already failed.
void notify_desktop(DesktopNotification notification, DeliveryReport report) {
  assert_main_thread();
  NotificationService::instance().notify({std::move(notification), std::move(report)});
}

void notify_desktop(DesktopNotification notification, std::function<void()> undelivered) {
  notify_desktop(std::move(notification), DeliveryReport{{}, std::move(undelivered)});
}

void close_desktop_notification(DesktopNotificationId id) {
  assert_main_thread();
  NotificationService::instance().close(id);
}

}  // namespace shell

// A stand-in for the desktop's notification service on the test's session bus: it owns
// org.freedesktop.Notifications, writes every notification it is sent to a log (one JSON
// object a line, with the number it gave the notification and the one it replaces), and every
// CloseNotification ({"closed": number}); when started with "--pick ACTION", it picks that
// action of each notification offering it, as a user clicking its button would ("default" is
// a click on the notification itself).
//
//     fake_notifications BUS_ADDRESS READY_FD LOG [--pick ACTION]
//
// Writes "ready" to READY_FD once it owns the name.

#include <gio/gio.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
    "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "</interface></node>";

std::string log_path;
std::string pick;
guint32 last_id = 0;

void log_line(const nlohmann::json& entry) {
  std::ofstream log(log_path, std::ios::app);
  log << entry.dump() << "\n";
}

void notify(GDBusConnection* connection, const gchar* sender, GVariant* parameters, GDBusMethodInvocation* invocation) {
  const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
  guint32 replaces = 0;
  gint32 timeout = 0;
  g_autoptr(GVariantIter) actions = nullptr;
  g_autoptr(GVariant) hints = nullptr;
  g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                &timeout);
  // A notification that replaces one still shown keeps its number, as desktops' services do.
  const guint32 id = replaces && replaces <= last_id ? replaces : ++last_id;
  nlohmann::json entry{{"id", id},     {"replaces", replaces}, {"app", app},
                       {"icon", icon}, {"summary", summary},   {"body", body}};
  entry["actions"] = nlohmann::json::array();
  const gchar* action = nullptr;
  bool offers_pick = false;
  for (bool key = true; g_variant_iter_next(actions, "&s", &action); key = !key) {
    entry["actions"].push_back(action);
    if (key && pick == action) offers_pick = true;
  }
  const gchar* desktop_entry = nullptr;
  if (g_variant_lookup(hints, "desktop-entry", "&s", &desktop_entry)) entry["desktop-entry"] = desktop_entry;
  log_line(entry);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
  if (offers_pick) {
    g_dbus_connection_emit_signal(connection, sender, kPath, kName, "ActionInvoked",
                                  g_variant_new("(us)", id, pick.c_str()), nullptr);
    g_dbus_connection_emit_signal(connection, sender, kPath, kName, "NotificationClosed", g_variant_new("(uu)", id, 2u),
                                  nullptr);
  }
}

void handle_call(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                 GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  if (g_str_equal(method, "Notify")) return notify(connection, sender, parameters, invocation);
  if (g_str_equal(method, "CloseNotification")) {
    guint32 id = 0;
    g_variant_get(parameters, "(u)", &id);
    log_line({{"closed", id}});
    g_dbus_method_invocation_return_value(invocation, nullptr);
    g_dbus_connection_emit_signal(connection, sender, kPath, kName, "NotificationClosed", g_variant_new("(uu)", id, 3u),
                                  nullptr);
    return;
  }
  const gchar* capabilities[] = {"actions", "body"};
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(@as)", g_variant_new_strv(capabilities, 2)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--pick")) {
    std::fprintf(stderr, "usage: %s BUS_ADDRESS READY_FD LOG [--pick ACTION]\n", argv[0]);
    return 2;
  }
  static int ready_fd = std::atoi(argv[2]);
  log_path = argv[3];
  if (argc == 6) pick = argv[5];

  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusConnection) connection = g_dbus_connection_new_for_address_sync(
      argv[1],
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!connection) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 1;
  }
  g_autoptr(GDBusNodeInfo) node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  static const GDBusInterfaceVTable vtable = {handle_call, nullptr, nullptr, {}};
  g_dbus_connection_register_object(connection, kPath, node->interfaces[0], &vtable, nullptr, nullptr, nullptr);
  g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name_on_connection(
      connection, kName, G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer) {
        [[maybe_unused]] const ssize_t written = write(ready_fd, "ready\n", 6);
        close(ready_fd);
      },
      [](GDBusConnection*, const gchar*, gpointer lost) { g_main_loop_quit(static_cast<GMainLoop*>(lost)); }, loop,
      nullptr);
  g_main_loop_run(loop);
  return 0;
}

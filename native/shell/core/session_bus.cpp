/*
 * Builds the D-Bus address of the session bus from values passed in, with an overload that reads
 * them from the environment and the effective user.
 */
#include "shell/core/session_bus.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>

namespace shell {

std::string session_bus_address(const char* dbus_session_bus_address, const char* xdg_runtime_dir, unsigned euid) {
  if (dbus_session_bus_address && *dbus_session_bus_address) return dbus_session_bus_address;

  // With neither variable set and euid 1000 this gives "/run/user/1000/bus", returned as
  // "unix:path=/run/user/1000/bus".
  const std::string socket = xdg_runtime_dir && *xdg_runtime_dir ? std::string(xdg_runtime_dir) + "/bus"
                                                                 : "/run/user/" + std::to_string(euid) + "/bus";
  // A folder name may hold characters that mean something in an address (",", ";", "=").
  g_autofree gchar* escaped = g_dbus_address_escape_value(socket.c_str());
  // Only the path is escaped, since the "=" of the prefix has to keep its meaning.
  return std::string("unix:path=") + escaped;
}

std::string session_bus_address() {
  return session_bus_address(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"), geteuid());
}

}  // namespace shell

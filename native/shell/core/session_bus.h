#pragma once

#include <gio/gio.h>

#include <string>

namespace shell {

// The session bus by the usual rules: the variable DBUS_SESSION_BUS_ADDRESS, else the
// socket "bus" in XDG_RUNTIME_DIR, else in /run/user/<euid>. An empty variable counts as
// unset, as libdbus has it. The result may still be unparsable or name no bus: connecting is
// the caller's test. Unlike GLib's own lookup this never starts a bus (dbus-launch).
std::string session_bus_address(const char* dbus_session_bus_address, const char* xdg_runtime_dir, unsigned euid);

// The same for this process's environment and user.
std::string session_bus_address();

// A connection of our own to that address, as a client that registers with the bus.
inline constexpr auto kSessionBusConnectionFlags = static_cast<GDBusConnectionFlags>(
    G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);

}  // namespace shell

#pragma once

// What every copy of an application agrees on to find the running one on the session bus.
// Small pure functions, so they can be checked (and fuzzed) away from any bus.

#include <gio/gio.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::single_instance {

inline constexpr std::string_view kInterface = "org.SingleInstance.DBus";
inline constexpr std::string_view kMethod = "ExecuteCallback";

// The interface served at the object path. GDBus adds Introspectable, Peer and Properties.
inline constexpr const char* kIntrospectionXml =
    "<node>"
    "<interface name='org.SingleInstance.DBus'>"
    "<method name='ExecuteCallback'>"
    "<arg name='argv' type='as' direction='in'/>"
    "<arg name='cwd' type='s' direction='in'/>"
    "</method>"
    "</interface>"
    "</node>";

// Never queue behind the owner: a copy that does not get the name must learn so at once.
inline constexpr guint32 kRequestNameFlags = 0x4;  // DBUS_NAME_FLAG_DO_NOT_QUEUE

// RequestName's answers, as the message bus numbers them.
inline constexpr guint32 kNamePrimaryOwner = 1;
inline constexpr guint32 kNameExists = 3;

// "com.example.app" → "com.example.app.SingleInstance".
std::string bus_name_for(std::string_view identifier);

// The bus name with "." → "/" and then "-" → "_", with a leading "/" unless it has one.
std::string object_path_for(std::string_view bus_name);

// The arguments of one ExecuteCallback call.
struct Handoff {
  std::vector<std::string> argv;
  std::string cwd;
  // The desktop's startup notification of the later copy's start (its DESKTOP_STARTUP_ID),
  // which the running copy ends as it brings its window forward; empty when there is none.
  std::string startup_id;
};

// A startup notification rides at the end of the arguments as this prefix and the id. The
// call keeps its name and its "ass" body, so copies that know nothing of it still hand over
// to each other both ways: one ignores the extra argument, the other sends none.
inline constexpr std::string_view kStartupIdArgument = "--desktop-startup-id=";

// The call's body, when it is an array of strings followed by a string and nothing else. A
// last argument with the startup prefix and an id is taken out of the arguments as the id.
std::optional<Handoff> decode_handoff(GVariant* body);

// The body a later copy sends; a floating reference. The strings must be valid UTF-8.
GVariant* encode_handoff(const Handoff& handoff);

}  // namespace shell::single_instance

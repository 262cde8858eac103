#pragma once

namespace shell {

// GLib, GTK and the shell's own diagnostics are not shown: the program prints its fatal
// messages and nothing else. Setting G_MESSAGES_DEBUG (GLib's own switch) brings them all
// back for a developer.
void silence_library_logs();

}  // namespace shell

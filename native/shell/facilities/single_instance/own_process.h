#pragma once

// What a later copy tells the running one about itself: its command line and working
// directory, as UTF-8 text (D-Bus strings carry nothing else).

#include <string>
#include <string_view>
#include <vector>

namespace shell::single_instance {

// The arguments of a /proc/<pid>/cmdline text: each ends with a NUL; empty arguments count.
std::vector<std::string> split_command_line(std::string_view cmdline);

// This process's arguments, from the kernel's record (the program's main() hands the shell
// nothing), each made UTF-8. Empty when the record cannot be read.
std::vector<std::string> own_arguments();

// The working directory made UTF-8; "" when it cannot be determined (a deleted directory).
std::string own_working_directory();

// The startup notification this process was launched with, made UTF-8; "" when there is
// none. GTK takes DESKTOP_STARTUP_ID out of the environment as it starts, and keeps it with
// the display: an X11 one only, as GTK 3 offers no other.
std::string own_startup_id();

}  // namespace shell::single_instance

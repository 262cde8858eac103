/*
 * Gathers what this process can say about itself: its arguments, working directory and startup id.
 * Each text goes through utf8_with_replacement before it is returned, so invalid bytes cannot end
 * up in a D-Bus string. A value that cannot be obtained comes back empty instead of as an error.
 */
#include "shell/facilities/single_instance/own_process.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "url/utf8.h"

namespace shell::single_instance {
std::vector<std::string> split_command_line(std::string_view cmdline) {
  std::vector<std::string> args;
  while (!cmdline.empty()) {
    // "a\0\0b\0" gives "a", "" and "b"; the final NUL ends "b" and leaves nothing over, so no
    // extra empty argument follows.
    const std::size_t end = cmdline.find('\0');
    args.emplace_back(cmdline.substr(0, end));
    if (end == std::string_view::npos) break;  // a last argument without its NUL
    cmdline.remove_prefix(end + 1);
  }
  return args;
}

std::vector<std::string> own_arguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  if (!file) return {};
  const std::string cmdline{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  auto args = split_command_line(cmdline);
  // Converted after splitting, one argument at a time, so a broken sequence cannot run across a
  // NUL into its neighbour.
  for (auto& arg : args) arg = url::utf8_with_replacement(arg);
  return args;
}

std::string own_working_directory() {
  // On Linux getcwd fails with ENOENT for a directory that has been removed; only a
  // too-small buffer is worth another try.
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size())) {
      // getcwd ends the path with a NUL inside the larger buffer; the rest is cut off.
      buffer.resize(buffer.find('\0'));
      return url::utf8_with_replacement(buffer);
    }
    // The buffer doubles from 256 bytes while the path does not fit; the last size tried is 2 MiB.
    if (errno != ERANGE || buffer.size() > (std::size_t{1} << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string own_startup_id() {
#ifdef GDK_WINDOWING_X11
  // Null when no display has been opened, which gives an empty id.
  GdkDisplay* display = gdk_display_get_default();
  if (display && GDK_IS_X11_DISPLAY(display))
    if (const char* id = gdk_x11_display_get_startup_notification_id(display)) return url::utf8_with_replacement(id);
#endif
  return {};
}

}  // namespace shell::single_instance

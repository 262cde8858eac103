#include "shell/facilities/single_instance/own_process.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace shell::single_instance {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

// The WHATWG Encoding Standard's UTF-8 decoder (its section "UTF-8 decoder"),
// copying well-formed sequences through instead of re-encoding their code points.
std::string to_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t start = 0;  // first byte of the sequence being read
  int needed = 0, seen = 0;
  unsigned char lower = 0x80, upper = 0xBF;

  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (needed == 0) {
      start = i;
      if (byte <= 0x7F) {
        out.push_back(static_cast<char>(byte));
      } else if (byte >= 0xC2 && byte <= 0xDF) {
        needed = 1;
      } else if (byte >= 0xE0 && byte <= 0xEF) {
        if (byte == 0xE0) lower = 0xA0;  // overlong
        if (byte == 0xED) upper = 0x9F;  // surrogates
        needed = 2;
      } else if (byte >= 0xF0 && byte <= 0xF4) {
        if (byte == 0xF0) lower = 0x90;  // overlong
        if (byte == 0xF4) upper = 0x8F;  // beyond U+10FFFF
        needed = 3;
      } else {
        out += kReplacement;
      }
      continue;
    }
    if (byte < lower || byte > upper) {
      // The sequence so far is one error; the byte that broke it starts afresh.
      needed = seen = 0;
      lower = 0x80, upper = 0xBF;
      out += kReplacement;
      --i;
      continue;
    }
    lower = 0x80, upper = 0xBF;
    if (++seen == needed) {
      out.append(bytes.substr(start, i - start + 1));
      needed = seen = 0;
    }
  }
  if (needed != 0) out += kReplacement;  // cut short by the end
  return out;
}

std::vector<std::string> split_command_line(std::string_view cmdline) {
  std::vector<std::string> args;
  while (!cmdline.empty()) {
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
  for (auto& arg : args) arg = to_utf8_lossy(arg);
  return args;
}

std::string own_working_directory() {
  // On Linux getcwd fails with ENOENT for a directory that has been removed; only a
  // too-small buffer is worth another try.
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size())) {
      buffer.resize(buffer.find('\0'));
      return to_utf8_lossy(buffer);
    }
    if (errno != ERANGE || buffer.size() > (std::size_t{1} << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace shell::single_instance

// What the single-instance hand-off reads from other processes: the ExecuteCallback body
// GDBus hands over, and this process's own command line and folder as the kernel reports them.
// The first byte picks what the rest of the input is:
//   0  a serialized GVariant of one of a few types (picked by the next byte), untrusted as
//      GDBus would get it off the bus;
//   1  a GVariant in its text form;
//   2  raw bytes for url::utf8_with_replacement;
//   3  a /proc/<pid>/cmdline text for split_command_line;
//   4  the two variables session_bus_address reads, cut at a NUL.
// Besides never crashing: a body is decoded only when it is (ass), every string decoded is
// valid UTF-8, and encoding what was decoded (startup notification included) decodes to the
// same; the lossy text is valid UTF-8, leaves valid input alone and is stable; the arguments
// joined again give the command line; an address built from a folder is one GDBus accepts
// and names that folder.

#include <gio/gio.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "shell/core/session_bus.h"
#include "shell/facilities/single_instance/contract.h"
#include "shell/facilities/single_instance/own_process.h"
#include "url/utf8.h"

namespace {

using namespace shell::single_instance;
using qiro_fuzz::check;

// GLib's validator takes a NUL for the end of the text; U+0000 is valid UTF-8 all the same.
bool valid_utf8(std::string_view text) {
  for (;;) {
    const auto end = std::min(text.find('\0'), text.size());
    if (!g_utf8_validate(text.data(), static_cast<gssize>(end), nullptr)) return false;
    if (end == text.size()) return true;
    text.remove_prefix(end + 1);
  }
}

void check_body(GVariant* body) {
  const auto handoff = decode_handoff(body);
  if (!handoff) return;
  check(g_variant_is_of_type(body, G_VARIANT_TYPE("(ass)")), "decoded only from (ass)",
        g_variant_get_type_string(body));
  for (const auto& arg : handoff->argv) check(valid_utf8(arg), "an argument is UTF-8", arg);
  check(valid_utf8(handoff->cwd), "the folder is UTF-8", handoff->cwd);
  check(valid_utf8(handoff->startup_id), "the startup notification is UTF-8", handoff->startup_id);
  // GVariant strings end at their NUL: what was decoded holds none, so encoding it loses nothing.
  for (const auto& arg : handoff->argv) check(arg.find('\0') == std::string::npos, "no NUL in an argument", arg);

  g_autoptr(GVariant) encoded = g_variant_ref_sink(encode_handoff(*handoff));
  const auto again = decode_handoff(encoded);
  check(again.has_value(), "an encoded hand-off decodes");
  check(again->argv == handoff->argv && again->cwd == handoff->cwd && again->startup_id == handoff->startup_id,
        "an encoded hand-off decodes to itself", handoff->cwd, again->cwd);
}

void check_serialized(std::string_view input) {
  static constexpr const char* kTypes[] = {"(ass)",      "(ass)", "(ass)", "(as)",   "(sas)", "(asss)",
                                           "(assa{sv})", "as",    "v",     "(ayay)", "(ss)",  "(aas)"};
  if (input.empty()) return;
  const char* type = kTypes[static_cast<unsigned char>(input[0]) % std::size(kTypes)];
  input.remove_prefix(1);
  g_autoptr(GBytes) bytes = g_bytes_new(input.data(), input.size());
  g_autoptr(GVariant) body = g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE(type), bytes, FALSE));
  check_body(body);
}

void check_text_form(std::string_view input) {
  const std::string text(input);  // the parser wants the end marked
  g_autoptr(GVariant) body = g_variant_parse(nullptr, text.c_str(), text.c_str() + text.size(), nullptr, nullptr);
  if (body) check_body(body);
}

void check_lossy(std::string_view input) {
  const std::string text = url::utf8_with_replacement(input);
  check(valid_utf8(text), "lossy text is UTF-8", input, text);
  if (valid_utf8(input)) check(text == input, "valid UTF-8 is left alone", input, text);
  check(url::utf8_with_replacement(text) == text, "lossy text is stable", text);
}

void check_command_line(std::string_view input) {
  const auto args = split_command_line(input);
  std::string rebuilt;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) rebuilt += '\0';
    rebuilt += args[i];
  }
  if (input.ends_with('\0')) rebuilt += '\0';
  check(rebuilt == input, "the arguments make the command line again", input, rebuilt);
}

// Undoes the escaping of a D-Bus address value ("%" and two hex digits).
std::string unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size() && g_ascii_isxdigit(value[i + 1]) && g_ascii_isxdigit(value[i + 2])) {
      out += static_cast<char>(g_ascii_xdigit_value(value[i + 1]) * 16 + g_ascii_xdigit_value(value[i + 2]));
      i += 2;
      continue;
    }
    out += value[i];
  }
  return out;
}

void check_bus_address(std::string_view input) {
  // Environment variables end at their NUL: whatever follows the second one is not looked at.
  const auto parts = qiro_fuzz::split(input, '\0', 3);
  const std::string variable(parts[0]), folder(parts[1]);
  // An empty piece stands for a variable that is not set; both count the same.
  const char* variable_or_null = variable.empty() ? nullptr : variable.c_str();
  const char* folder_or_null = folder.empty() ? nullptr : folder.c_str();
  const std::string address = shell::session_bus_address(variable_or_null, folder_or_null, 1000);
  if (variable_or_null) {
    check(address == variable, "a set variable is the address", variable, address);
    return;
  }
  const std::string socket = (folder_or_null ? folder : std::string("/run/user/1000")) + "/bus";
  constexpr std::string_view kPrefix = "unix:path=";
  check(address.starts_with(kPrefix), "the address is a unix path", address);
  check(g_dbus_is_supported_address(address.c_str(), nullptr), "GDBus takes the address", folder, address);
  check(unescaped(std::string_view(address).substr(kPrefix.size())) == socket, "the address names the folder's socket",
        socket, address);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input = qiro_fuzz::as_text(data + 1, size - 1);
  switch (data[0] % 5) {
    case 0:
      check_serialized(input);
      break;
    case 1:
      check_text_form(input);
      break;
    case 2:
      check_lossy(input);
      break;
    case 3:
      check_command_line(input);
      break;
    case 4:
      check_bus_address(input);
      break;
  }
  return 0;
}

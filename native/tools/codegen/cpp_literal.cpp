/*
 * Builds the pieces of C++ source that the generators emit and stores the finished text.
 */
#include "tools/codegen/cpp_literal.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace codegen {

std::string string_literal(std::string_view text) {
  std::string out = "\"";
  // Unsigned, so a byte above 0x7f formats as its own value: 0xc3 gives \303, with no sign
  // extension.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '?') {  // '?' could start a trigraph
      out += static_cast<char>(c);
    } else {
      char escape[5];
      // A newline followed by the digit 7 becomes \0127, still two characters, where a hex escape
      // would take in the 7. Five bytes hold the backslash, three digits and the terminator.
      std::snprintf(escape, sizeof escape, "\\%03o", c);  // octal: stops after three digits
      out += escape;
    }
  }
  return out + "\"";
}

std::string byte_list(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x,", bytes[i]);
    out += (i % 16 == 0) ? "\n    " : " ";
    out += hex;
  }
  return out;
}

bool write_if_changed(const std::string& path, const std::string& content) {
  {
    // This scope closes the reader before the same path is truncated below; a file that cannot be
    // opened counts as changed.
    std::ifstream existing(path, std::ios::binary);
    if (existing) {
      std::ostringstream current;
      current << existing.rdbuf();
      if (current.str() == content) return true;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // Flushing first lets a failed write of buffered data show in the result.
  return static_cast<bool>(out.flush());
}

}  // namespace codegen

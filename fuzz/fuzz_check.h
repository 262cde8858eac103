#pragma once

// What the fuzz targets share: a broken property counts as a finding just like a crash. It
// prints what broke and aborts, which libFuzzer keeps as a crash input and the replay test
// reports as a failure.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace qiro_fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Bytes outside printable ASCII as \xNN: the texts may hold anything, NULs too.
inline void print_escaped(const char* label, std::string_view text) {
  std::fprintf(stderr, "  %s \"", label);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\')
      std::fputc(byte, stderr);
    else
      std::fprintf(stderr, "\\x%02X", byte);
  }
  std::fprintf(stderr, "\"\n");
}

[[noreturn]] inline void broken(const char* what, std::string_view first, std::string_view second) {
  std::fprintf(stderr, "property broken: %s\n", what);
  print_escaped("first: ", first);
  print_escaped("second:", second);
  std::abort();
}

inline void check(bool holds, const char* what, std::string_view first = {}, std::string_view second = {}) {
  if (!holds) broken(what, first, second);
}

// The input cut at each `separator`, into at most `parts` pieces (the last one keeps the rest).
// Missing pieces are empty, so every target sees the same number of them.
inline std::vector<std::string_view> split(std::string_view input, char separator, std::size_t parts) {
  std::vector<std::string_view> pieces;
  while (pieces.size() + 1 < parts) {
    const auto at = input.find(separator);
    if (at == std::string_view::npos) break;
    pieces.push_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  pieces.push_back(input);
  pieces.resize(parts);
  return pieces;
}

}  // namespace qiro_fuzz

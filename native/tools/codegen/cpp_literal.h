#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace codegen {

// A C++ string literal that spells `text` byte for byte, whatever it holds.
std::string string_literal(std::string_view text);

// The bytes as a brace-less list of hex constants, wrapped into lines.
std::string byte_list(std::span<const std::uint8_t> bytes);

// Writes `content` to `path` unless the file already holds exactly that, so that an
// unchanged table does not make the build recompile what depends on it.
bool write_if_changed(const std::string& path, const std::string& content);

}  // namespace codegen

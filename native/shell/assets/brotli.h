#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace shell {

// Decodes a Brotli stream (RFC 7932) whose decoded size is known in advance. Empty when the
// stream is corrupt or does not decode to exactly `size` bytes.
std::optional<std::string> brotli_decode(std::span<const std::uint8_t> encoded, std::size_t size);

}  // namespace shell

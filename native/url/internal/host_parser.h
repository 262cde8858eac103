#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "url/host.h"
#include "url/parse_error.h"

namespace url::detail {

// The host parser. On success appends the host serializer's output to `out`.
Result<HostKind> parse_host_into(std::string& out, std::string_view input, bool is_opaque);

bool ends_in_a_number(std::string_view ascii) noexcept;
std::optional<std::uint32_t> parse_ipv4(std::string_view ascii) noexcept;
std::optional<Ipv6Pieces> parse_ipv6(std::string_view input) noexcept;
void append_ipv4(std::string& out, std::uint32_t address);
void append_ipv6(std::string& out, const Ipv6Pieces& address);

// Rebuilds a Host from its kind and its serialization (as stored in a URL).
Host host_from_serialization(HostKind kind, std::string_view serialized);

}  // namespace url::detail

// The basic URL parser of the WHATWG URL Standard (#concept-basic-url-parser)
// for input without a base URL and without a state override.
//
// Instead of stepping code point by code point through the state machine, each state scans
// ahead to the code point that ends it and handles the whole run at once; the result is the
// same. The URL serializer's output is written while parsing, so href needs no second pass.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "url/internal/ascii.h"
#include "url/internal/host_parser.h"
#include "url/internal/percent_encode.h"
#include "url/internal/scan.h"
#include "url/internal/scheme.h"
#include "url/internal/utf8.h"
#include "url/url.h"

namespace url::detail {
namespace {

constexpr std::size_t npos = std::string_view::npos;

enum InputByte : std::uint8_t {
  kTabOrNewline = 1 << 0,
  kInPathSet = 1 << 1,            // in the path percent-encode set
  kSpecialDelimiter = 1 << 2,     // ends an authority or path segment of a special URL
  kNonSpecialDelimiter = 1 << 3,  // the same for other URLs
  kAuthorityMark = 1 << 4,        // "@", ":", "[" and "]", which split an authority
};

constexpr std::array<std::uint8_t, 256> make_input_table() {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const bool tab_or_newline = b == '\t' || b == '\n' || b == '\r';
    const bool delimiter = b == '/' || b == '?' || b == '#';
    table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(
        (tab_or_newline ? kTabOrNewline : 0) | (in_encode_set(static_cast<char>(b), kPathSet) ? kInPathSet : 0) |
        (delimiter || b == '\\' ? kSpecialDelimiter : 0) | (delimiter ? kNonSpecialDelimiter : 0) |
        (b == '@' || b == ':' || b == '[' || b == ']' ? kAuthorityMark : 0));
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kInputTable = make_input_table();

constexpr std::uint8_t input_class(char c) noexcept { return kInputTable[static_cast<unsigned char>(c)]; }

constexpr bool is_c0_control_or_space(char c) noexcept { return static_cast<unsigned char>(c) <= 0x20; }

constexpr bool is_slash(char c) noexcept { return c == '/' || c == '\\'; }

constexpr bool is_scheme_code_point(char c) noexcept {
  return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.';
}

// Windows drive letter (URL Standard, #windows-drive-letter).
constexpr bool is_windows_drive_letter(std::string_view s) noexcept {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

constexpr bool is_normalized_windows_drive_letter(std::string_view s) noexcept {
  return s.size() == 2 && is_ascii_alpha(s[0]) && s[1] == ':';
}

constexpr bool is_percent_2e(std::string_view s) noexcept {
  return s.size() == 3 && s[0] == '%' && s[1] == '2' && (s[2] == 'e' || s[2] == 'E');
}

// Single-dot URL path segment (URL Standard, #single-dot-path-segment). The check
// runs on the raw segment: percent-encoding leaves ".", "%", "2" and "e" as they are.
constexpr bool is_single_dot_segment(std::string_view s) noexcept { return s == "." || is_percent_2e(s); }

// Double-dot URL path segment (URL Standard, #double-dot-path-segment).
constexpr bool is_double_dot_segment(std::string_view s) noexcept {
  switch (s.size()) {
    case 2:
      return s == "..";
    case 4:
      return (s[0] == '.' && is_percent_2e(s.substr(1))) || (is_percent_2e(s.substr(0, 3)) && s[3] == '.');
    case 6:
      return is_percent_2e(s.substr(0, 3)) && is_percent_2e(s.substr(3));
    default:
      return false;
  }
}

// Steps 1-3 of the basic URL parser, plus turning UTF-8 into a scalar value string. Returns a
// view of `input` itself unless something has to be removed or replaced.
std::string_view prepare_input(std::string_view input, std::string& storage) {
  // 1.3. Leading and trailing C0 control or space.
  std::size_t begin = 0;
  std::size_t end = input.size();
  while (begin < end && is_c0_control_or_space(input[begin])) ++begin;
  while (end > begin && is_c0_control_or_space(input[end - 1])) --end;
  input = input.substr(begin, end - begin);

  // Tabs and newlines are below 0x0E; so are other rare C0 controls, which the exact check
  // below then rules out.
  bool maybe_tab_or_newline = false;
  std::size_t i = 0;
  for (; i + 8 <= input.size(); i += 8) maybe_tab_or_newline |= has_byte_below(load8(input.data() + i), 0x0E);
  for (; i < input.size(); ++i) maybe_tab_or_newline |= static_cast<unsigned char>(input[i]) < 0x0E;
  const bool has_tab_or_newline =
      maybe_tab_or_newline && find_in_table(input, 0, kInputTable, kTabOrNewline) != input.size();
  // 2-3. ASCII tab or newline anywhere.
  if (has_tab_or_newline) {
    storage.reserve(input.size());
    for (char c : input) {
      if ((input_class(c) & kTabOrNewline) == 0) storage.push_back(c);
    }
    input = storage;
  }
  if (has_non_ascii(input) && !is_valid_utf8(input)) {
    std::string repaired;
    append_utf8_with_replacement(repaired, input);
    storage = std::move(repaired);
    input = storage;
  }
  return input;
}

}  // namespace

class UrlBuilder {
 public:
  static ParseResult parse(std::string_view input) {
    std::string storage;
    UrlBuilder builder(prepare_input(input, storage));
    if (auto built = builder.run(); !built) return fail(built.error());
    return std::move(builder.url_);
  }

 private:
  explicit UrlBuilder(std::string_view input) : input_(input), out_(url_.href_) {}

  Result<void> run();
  Result<void> parse_authority(std::size_t pos);
  Result<void> parse_port(std::string_view digits);
  Result<void> parse_file(std::size_t pos);
  void parse_path_start(std::size_t pos);
  std::size_t parse_path(std::size_t pos);
  std::optional<std::size_t> find_plain_path_end(std::size_t pos) const noexcept;
  void shorten_path();
  void parse_opaque_path(std::size_t pos);
  void parse_query_and_fragment(std::size_t pos);
  void set_null_host();

  std::size_t find_segment_end(std::size_t pos) const noexcept {
    return find_in_table(input_, pos, kInputTable, special_ ? kSpecialDelimiter : kNonSpecialDelimiter);
  }

  std::string_view input_;
  Url url_;
  std::string& out_;  // url_.href_, the URL serializer's output so far
  SchemeKind scheme_kind_ = SchemeKind::Other;
  bool special_ = false;
  std::size_t path_size_ = 0;  // segments in the path written so far
};

Result<void> UrlBuilder::run() {
  // Scheme start state: without an ASCII alpha there is no scheme, and the no scheme state
  // fails without a base URL.
  if (input_.empty() || !is_ascii_alpha(input_[0])) return fail(ParseError::RelativeUrlWithoutBase);
  // Scheme state (URL Standard, #scheme-state).
  std::size_t colon = 1;
  bool has_upper = !(input_[0] >= 'a' && input_[0] <= 'z');
  while (colon < input_.size() && is_scheme_code_point(input_[colon])) {
    has_upper |= input_[colon] >= 'A' && input_[colon] <= 'Z';
    ++colon;
  }
  if (colon == input_.size() || input_[colon] != ':') return fail(ParseError::RelativeUrlWithoutBase);

  // Room for the usual growth: a "/" path, a canonical IPv4 address.
  out_.reserve(input_.size() + 16);
  out_.append(input_.substr(0, colon + 1));
  if (has_upper) {
    for (std::size_t i = 0; i < colon; ++i) out_[i] = ascii_lowercase(out_[i]);
  }
  url_.scheme_end_ = colon;
  scheme_kind_ = classify_scheme(std::string_view(out_).substr(0, colon));
  url_.scheme_kind_ = scheme_kind_;
  special_ = is_special(scheme_kind_);

  std::size_t pos = colon + 1;
  if (scheme_kind_ == SchemeKind::File) return parse_file(pos);
  if (special_) {
    // Special authority slashes state and special authority ignore slashes state: any run of
    // "/" and "\" is skipped.
    while (pos < input_.size() && is_slash(input_[pos])) ++pos;
    return parse_authority(pos);
  }
  if (pos < input_.size() && input_[pos] == '/') {
    // Path or authority state.
    if (pos + 1 < input_.size() && input_[pos + 1] == '/') return parse_authority(pos + 2);
    set_null_host();
    url_.path_begin_ = out_.size();
    pos = parse_path(pos + 1);
    // URL serializer, step 3: "/." keeps a path starting with an empty segment from reading as
    // an authority ("web+demo:/.//not-a-host/").
    if (path_size_ > 1 && out_[url_.path_begin_ + 1] == '/') {
      out_.insert(url_.path_begin_, "/.");
      url_.path_begin_ += 2;
    }
    parse_query_and_fragment(pos);
    return {};
  }
  set_null_host();
  parse_opaque_path(pos);
  return {};
}

void UrlBuilder::set_null_host() {
  url_.has_host_ = false;
  url_.username_end_ = url_.host_begin_ = url_.host_end_ = out_.size();
}

// Authority state (URL Standard, #authority-state) and host state
// (URL Standard, #host-state). `pos` is just past the "//".
Result<void> UrlBuilder::parse_authority(std::size_t pos) {
  out_.append("//");
  // One scan finds the end of the authority, its last "@" (the authority state takes everything
  // before it as credentials) and the first ":" after that outside brackets (where the host
  // state starts the port).
  const std::uint8_t delimiter = special_ ? kSpecialDelimiter : kNonSpecialDelimiter;
  std::size_t end = pos;
  std::size_t at = npos;
  std::size_t colon = npos;
  bool inside_brackets = false;
  for (;;) {
    end = find_in_table(input_, end, kInputTable, delimiter | kAuthorityMark);
    if (end == input_.size() || (input_class(input_[end]) & delimiter) != 0) break;
    switch (input_[end]) {
      case '@':
        at = end;
        colon = npos;
        inside_brackets = false;
        break;
      case ':':
        if (colon == npos && !inside_brackets) colon = end;
        break;
      case '[':
        if (colon == npos) inside_brackets = true;
        break;
      default:  // ']'
        if (colon == npos) inside_brackets = false;
        break;
    }
    ++end;
  }

  std::size_t host_begin = pos;
  if (at == npos) {
    url_.username_end_ = out_.size();
  } else {
    host_begin = at + 1;
    // "@" with nothing after it: host-missing.
    if (host_begin == end) return fail(ParseError::EmptyHost);
    // Earlier "@" end up percent-encoded, as the authority state's prepending of "%40" does; the
    // first ":" is the password token.
    const std::string_view credentials = input_.substr(pos, at - pos);
    const std::size_t password_token = credentials.find(':');
    const std::string_view username = credentials.substr(0, password_token);
    const std::string_view password =
        password_token == npos ? std::string_view() : credentials.substr(password_token + 1);
    append_percent_encoded(out_, username, kUserinfoSet);
    url_.username_end_ = out_.size();
    if (!password.empty()) {
      out_.push_back(':');
      append_percent_encoded(out_, password, kUserinfoSet);
    }
    if (!username.empty() || !password.empty()) out_.push_back('@');
  }
  url_.host_begin_ = out_.size();

  const std::size_t host_end = colon == npos ? end : colon;
  const std::string_view host = input_.substr(host_begin, host_end - host_begin);
  // host-missing: before a port always, and at the end of a special URL's authority.
  if (host.empty() && (colon != npos || special_)) return fail(ParseError::EmptyHost);
  const Result<HostKind> kind = parse_host_into(out_, host, !special_);
  if (!kind) return fail(kind.error());
  url_.has_host_ = true;
  url_.host_kind_ = *kind;
  url_.host_end_ = out_.size();

  if (colon != npos) {
    if (auto port = parse_port(input_.substr(colon + 1, end - colon - 1)); !port) return port;
  }
  parse_path_start(end);
  return {};
}

// Port state (URL Standard, #port-state). `digits` runs to the end of the
// authority, so anything but ASCII digits in it is port-invalid.
Result<void> UrlBuilder::parse_port(std::string_view digits) {
  if (digits.empty()) return {};
  std::uint32_t port = 0;
  for (char c : digits) {
    if (!is_ascii_digit(c)) return fail(ParseError::InvalidPort);
    port = port * 10 + static_cast<std::uint32_t>(c - '0');
    if (port > 0xFFFF) return fail(ParseError::InvalidPort);
  }
  // The scheme's default port is not kept.
  if (default_port(scheme_kind_) == port) return {};
  url_.has_port_ = true;
  url_.port_ = static_cast<std::uint16_t>(port);
  out_.push_back(':');
  char text[5];
  const char* text_end = std::to_chars(text, text + sizeof text, port).ptr;
  out_.append(text, static_cast<std::size_t>(text_end - text));
  return {};
}

// File state (URL Standard, #file-state), file slash state and file host state,
// without a base URL. `pos` is just past "file:".
Result<void> UrlBuilder::parse_file(std::size_t pos) {
  // File state: the host is the empty host unless the file host state finds another.
  out_.append("//");
  url_.has_host_ = true;
  url_.host_kind_ = HostKind::Empty;
  url_.username_end_ = url_.host_begin_ = url_.host_end_ = out_.size();

  std::size_t path_pos = pos;
  if (pos < input_.size() && is_slash(input_[pos])) {
    // File slash state.
    path_pos = pos + 1;
    if (pos + 1 < input_.size() && is_slash(input_[pos + 1])) {
      // File host state.
      const std::size_t start = pos + 2;
      const std::size_t end = find_segment_end(start);
      const std::string_view host = input_.substr(start, end - start);
      if (is_windows_drive_letter(host)) {
        // A drive letter is no host: it stays in the buffer and becomes the first path segment.
        path_pos = start;
      } else {
        if (!host.empty()) {
          const Result<HostKind> kind = parse_host_into(out_, host, false);
          if (!kind) return fail(kind.error());
          url_.host_kind_ = *kind;
          if (std::string_view(out_).substr(url_.host_begin_) == "localhost") {
            out_.resize(url_.host_begin_);
            url_.host_kind_ = HostKind::Empty;
          }
          url_.host_end_ = out_.size();
        }
        parse_path_start(end);
        return {};
      }
    }
  }
  // Path state.
  url_.path_begin_ = out_.size();
  parse_query_and_fragment(parse_path(path_pos));
  return {};
}

// Path start state (URL Standard, #path-start-state) after a host, then the rest.
void UrlBuilder::parse_path_start(std::size_t pos) {
  url_.path_begin_ = out_.size();
  if (special_) {
    if (pos < input_.size() && is_slash(input_[pos])) ++pos;
    pos = parse_path(pos);
  } else if (pos < input_.size() && input_[pos] == '/') {
    pos = parse_path(pos + 1);
  }
  // Otherwise the path of a URL that is not special stays empty.
  parse_query_and_fragment(pos);
}

// Path state (URL Standard, #path-state). Returns where the path ended: at the
// end of input, "?" or "#".
std::size_t UrlBuilder::parse_path(std::size_t pos) {
  const std::uint8_t delimiter = special_ ? kSpecialDelimiter : kNonSpecialDelimiter;
  const char* const data = input_.data();
  const std::size_t size = input_.size();
  if (const std::optional<std::size_t> end = find_plain_path_end(pos)) {
    // Nothing to encode, no dot segment, no "\": the path is the input as it is.
    out_.push_back('/');
    out_.append(data + pos, *end - pos);
    path_size_ += static_cast<std::size_t>(std::count(data + pos, data + *end, '/')) + 1;
    return *end;
  }
  for (;;) {
    // Write "/" and the segment, percent-encoded with the path percent-encode set, in one scan.
    const std::size_t segment_begin = pos;
    out_.push_back('/');
    const std::size_t segment_out = out_.size();
    std::size_t run = pos;
    for (;;) {
      pos = find_in_table(input_, pos, kInputTable, delimiter | kInPathSet);
      if (pos == size || (input_class(data[pos]) & delimiter) != 0) break;
      out_.append(data + run, pos - run);
      append_percent_encoded_byte(out_, data[pos]);
      run = ++pos;
    }
    out_.append(data + run, pos - run);
    const std::string_view segment = input_.substr(segment_begin, pos - segment_begin);

    // Only "/" (and "\" for special URLs, which alone make it a delimiter) continue the path.
    const bool slash_follows = pos < size && is_slash(data[pos]);
    const bool double_dot = is_double_dot_segment(segment);
    if (double_dot || is_single_dot_segment(segment)) {
      // Dot segments are not appended; take back the "/" and the segment.
      out_.resize(segment_out - 1);
      if (double_dot) shorten_path();
      // So that "/usr/.." gives "/" rather than no path.
      if (!slash_follows) {
        out_.push_back('/');
        ++path_size_;
      }
    } else {
      // The Windows drive letter quirk: "C|" becomes "C:".
      if (scheme_kind_ == SchemeKind::File && path_size_ == 0 && is_windows_drive_letter(segment)) {
        out_[segment_out + 1] = ':';
      }
      ++path_size_;
    }
    if (!slash_follows) return pos;
    ++pos;
  }
}

// Where the path starting at `pos` ends, if the path state would copy it unchanged: no byte to
// percent-encode, no "\" in a special URL, no segment that might be a dot segment, and no
// drive letter to fix (so never for file URLs).
std::optional<std::size_t> UrlBuilder::find_plain_path_end(std::size_t pos) const noexcept {
  if (scheme_kind_ == SchemeKind::File) return std::nullopt;
  const std::uint8_t stop = (special_ ? kSpecialDelimiter : kNonSpecialDelimiter) | kInPathSet;
  for (;;) {
    // Every dot segment starts with "." or "%2e".
    if (pos < input_.size() && (input_[pos] == '.' || is_percent_2e(input_.substr(pos, 3)))) {
      return std::nullopt;
    }
    pos = find_in_table(input_, pos, kInputTable, stop);
    if (pos == input_.size() || input_[pos] == '?' || input_[pos] == '#') return pos;
    if (input_[pos] != '/') return std::nullopt;
    ++pos;
  }
}

// Shorten a URL's path (URL Standard, #shorten-a-urls-path).
void UrlBuilder::shorten_path() {
  if (path_size_ == 0) return;
  // 3. A file URL keeps its drive letter.
  if (scheme_kind_ == SchemeKind::File && path_size_ == 1 &&
      is_normalized_windows_drive_letter(std::string_view(out_).substr(url_.path_begin_ + 1))) {
    return;
  }
  // 4. Segments hold no "/", so the last one starts at the last "/".
  out_.resize(out_.rfind('/'));
  --path_size_;
}

// Opaque path state (URL Standard, #cannot-be-a-base-url-path-state).
void UrlBuilder::parse_opaque_path(std::size_t pos) {
  url_.opaque_path_ = true;
  url_.path_begin_ = out_.size();
  std::size_t end = pos;
  while (end < input_.size() && input_[end] != '?' && input_[end] != '#') ++end;
  std::string_view path = input_.substr(pos, end - pos);
  // A space just before "?" or "#" is written "%20", so that it survives in case the query or
  // fragment is later removed and the trailing space stripped.
  const bool encode_last_space = end < input_.size() && !path.empty() && path.back() == ' ';
  if (encode_last_space) path.remove_suffix(1);
  append_percent_encoded(out_, path, kC0ControlSet);
  if (encode_last_space) out_.append("%20");
  parse_query_and_fragment(end);
}

// Query state (URL Standard, #query-state) and fragment state
// (URL Standard, #fragment-state). `pos` is at "?", "#" or the end of input.
void UrlBuilder::parse_query_and_fragment(std::size_t pos) {
  if (pos < input_.size() && input_[pos] == '?') {
    url_.query_begin_ = out_.size();
    out_.push_back('?');
    std::size_t end = input_.find('#', pos + 1);
    if (end == npos) end = input_.size();
    append_percent_encoded(out_, input_.substr(pos + 1, end - pos - 1), special_ ? kSpecialQuerySet : kQuerySet);
    pos = end;
  }
  if (pos < input_.size()) {
    url_.fragment_begin_ = out_.size();
    out_.push_back('#');
    append_percent_encoded(out_, input_.substr(pos + 1), kFragmentSet);
  }
}

}  // namespace url::detail

namespace url {

ParseResult parse(std::string_view input) { return detail::UrlBuilder::parse(input); }

}  // namespace url

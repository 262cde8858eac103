// The reader walks the text with nlohmann's SAX interface instead of building a DOM, since a
// DOM keeps only one of two repeated members, and a repeated member must make the file
// unreadable.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "shell/facilities/window_state/record_json.h"

namespace shell::window_state {
namespace {

using json = nlohmann::json;

// The members of a record in the written order, which is also the order of the array form.
enum Field : std::size_t { Width, Height, X, Y, PrevX, PrevY, Maximized, Visible, Decorated, Fullscreen, kFieldCount };

constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "width", "height", "x", "y", "prev_x", "prev_y", "maximized", "visible", "decorated", "fullscreen"};

std::optional<Field> field_named(std::string_view name) {
  for (std::size_t i = 0; i < kFieldCount; ++i)
    if (kFieldNames[i] == name) return static_cast<Field>(i);
  return std::nullopt;
}

// One JSON scalar as the parser reports it. nlohmann gives non-negative integers as unsigned
// and negative ones as signed; floats, strings and null only ever fail a field.
struct Scalar {
  enum class Kind { Boolean, Signed, Unsigned, Other } kind = Kind::Other;
  bool boolean = false;
  std::int64_t signed_value = 0;
  std::uint64_t unsigned_value = 0;
};

template <typename T>
std::optional<T> integer_in_range(const Scalar& value) {
  constexpr auto lowest = static_cast<std::int64_t>(std::numeric_limits<T>::min());
  constexpr auto highest = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (value.kind == Scalar::Kind::Unsigned && value.unsigned_value <= highest)
    return static_cast<T>(value.unsigned_value);
  if (value.kind == Scalar::Kind::Signed && value.signed_value >= lowest &&
      (value.signed_value < 0 || static_cast<std::uint64_t>(value.signed_value) <= highest))
    return static_cast<T>(value.signed_value);
  return std::nullopt;
}

bool store(WindowRecord& record, Field field, const Scalar& value) {
  auto set_unsigned = [&](std::uint32_t& to) {
    const auto v = integer_in_range<std::uint32_t>(value);
    if (v) to = *v;
    return v.has_value();
  };
  auto set_signed = [&](std::int32_t& to) {
    const auto v = integer_in_range<std::int32_t>(value);
    if (v) to = *v;
    return v.has_value();
  };
  auto set_bool = [&](bool& to) {
    if (value.kind != Scalar::Kind::Boolean) return false;
    to = value.boolean;
    return true;
  };
  switch (field) {
    case Width:
      return set_unsigned(record.width);
    case Height:
      return set_unsigned(record.height);
    case X:
      return set_signed(record.x);
    case Y:
      return set_signed(record.y);
    case PrevX:
      return set_signed(record.prev_x);
    case PrevY:
      return set_signed(record.prev_y);
    case Maximized:
      return set_bool(record.maximized);
    case Visible:
      return set_bool(record.visible);
    case Decorated:
      return set_bool(record.decorated);
    case Fullscreen:
      return set_bool(record.fullscreen);
    case kFieldCount:
      break;
  }
  return false;
}

// Every handler answers whether the text may still be a record file; the first false stops
// the parse.
class RecordFileSax {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  bool null() { return scalar({}); }
  bool boolean(bool value) { return scalar({Scalar::Kind::Boolean, value, 0, 0}); }
  bool number_integer(number_integer_t value) { return scalar({Scalar::Kind::Signed, false, value, 0}); }
  bool number_unsigned(number_unsigned_t value) { return scalar({Scalar::Kind::Unsigned, false, 0, value}); }
  bool number_float(number_float_t, const string_t&) { return scalar({}); }
  bool string(string_t&) { return scalar({}); }
  bool binary(binary_t&) { return scalar({}); }

  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(string_t& name) {
    switch (where_) {
      case Where::Labels:
        if (records_.contains(name)) return false;
        label_ = name;
        where_ = Where::RecordValue;
        return true;
      case Where::RecordObject: {
        const auto field = field_named(name);
        if (!field) {
          where_ = Where::IgnoredValue;
          return true;
        }
        if (seen_[*field]) return false;
        field_ = *field;
        where_ = Where::FieldValue;
        return true;
      }
      case Where::InsideIgnored:
        return true;
      default:
        return false;
    }
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  std::optional<RecordMap> take() {
    if (where_ != Where::Done) return std::nullopt;
    return std::move(records_);
  }

 private:
  enum class Where {
    Start,          // before the top-level object
    Labels,         // in the top-level object: a label or its end
    RecordValue,    // after a label: the record, as an object or an array
    RecordObject,   // in a record object: a member name or its end
    FieldValue,     // after a known member name: its value
    RecordArray,    // in a record array: the next value or its end
    IgnoredValue,   // after an unknown member name: a value to skip
    InsideIgnored,  // within a skipped object or array
    Done,           // after the top-level object
  };

  bool scalar(const Scalar& value) {
    switch (where_) {
      case Where::FieldValue:
        where_ = Where::RecordObject;
        return take_field(field_, value);
      case Where::RecordArray:
        if (next_index_ == kFieldCount) return false;
        return take_field(static_cast<Field>(next_index_++), value);
      case Where::IgnoredValue:
        where_ = Where::RecordObject;
        return true;
      case Where::InsideIgnored:
        return true;
      default:
        return false;
    }
  }

  bool take_field(Field field, const Scalar& value) {
    seen_[field] = true;
    return store(record_, field, value);
  }

  bool open(bool object) {
    switch (where_) {
      case Where::Start:
        if (!object) return false;
        where_ = Where::Labels;
        return true;
      case Where::RecordValue:
        record_ = {};
        seen_ = {};
        next_index_ = 0;
        where_ = object ? Where::RecordObject : Where::RecordArray;
        return true;
      case Where::IgnoredValue:
        ignored_depth_ = 1;
        where_ = Where::InsideIgnored;
        return true;
      case Where::InsideIgnored:
        ++ignored_depth_;
        return true;
      default:
        return false;
    }
  }

  bool close() {
    switch (where_) {
      case Where::InsideIgnored:
        if (--ignored_depth_ == 0) where_ = Where::RecordObject;
        return true;
      case Where::RecordObject:
      case Where::RecordArray:
        for (const bool seen : seen_)
          if (!seen) return false;
        records_.emplace(std::move(label_), record_);
        where_ = Where::Labels;
        return true;
      case Where::Labels:
        where_ = Where::Done;
        return true;
      default:
        return false;
    }
  }

  Where where_ = Where::Start;
  RecordMap records_;
  std::string label_;
  WindowRecord record_;
  std::array<bool, kFieldCount> seen_{};
  Field field_ = Width;
  std::size_t next_index_ = 0;
  std::size_t ignored_depth_ = 0;
};

}  // namespace

std::optional<RecordMap> read_records(std::string_view text) {
  RecordFileSax sax;
  try {
    // Strict: anything but whitespace after the top-level value fails the parse.
    if (!json::sax_parse(text, &sax, json::input_format_t::json, true)) return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
  return sax.take();
}

}  // namespace shell::window_state

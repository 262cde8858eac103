// The reader walks the text with nlohmann's SAX interface, as the window-state reader does: a
// DOM would keep only one of two repeated labels.

#include "shell/facilities/zoom_level/zoom_file.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "shell/window/zoom.h"

namespace shell::zoom_level {
namespace {

using json = nlohmann::json;

// Every handler answers whether the text may still be a zoom file; the first false stops it.
class ZoomFileSax final : public nlohmann::json_sax<json> {
 public:
  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  bool number_integer(number_integer_t value) override { return level(static_cast<double>(value)); }
  bool number_unsigned(number_unsigned_t value) override { return level(static_cast<double>(value)); }
  bool number_float(number_float_t value, const string_t&) override { return level(value); }
  bool string(string_t&) override { return false; }
  bool binary(binary_t&) override { return false; }

  bool start_object(std::size_t) override {
    if (opened_) return false;  // a level is a number, never an object
    opened_ = true;
    return true;
  }
  bool end_object() override { return !label_; }
  bool start_array(std::size_t) override { return false; }
  bool end_array() override { return false; }

  bool key(string_t& name) override {
    if (levels_.contains(name)) return false;
    label_ = name;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  ZoomLevels take() { return std::move(levels_); }

 private:
  bool level(double value) {
    if (!label_ || !std::isfinite(value) || value < kMinZoom || value > kMaxZoom) return false;
    levels_.emplace(std::move(*label_), value);
    label_.reset();
    return true;
  }

  bool opened_ = false;
  std::optional<std::string> label_;  // waiting for its value
  ZoomLevels levels_;
};

}  // namespace

std::string write_zoom_levels(const ZoomLevels& levels) {
  if (levels.empty()) return "{}";
  return json(levels).dump(2);
}

std::optional<ZoomLevels> read_zoom_levels(std::string_view text) {
  ZoomFileSax reader;
  // Strict: the top-level value must be followed by nothing but whitespace.
  if (!json::sax_parse(text, &reader, json::input_format_t::json, true)) return std::nullopt;
  return reader.take();
}

}  // namespace shell::zoom_level

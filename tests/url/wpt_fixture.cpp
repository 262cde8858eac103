#include "wpt_fixture.h"

#include <fstream>
#include <sstream>

#include "tools/url_inspect/json_line.h"

namespace url_test {

std::string wpt_dir() { return QIRO_WPT_URL_DIR; }

std::optional<nlohmann::json> load_wpt_file(std::string_view name) {
  std::ifstream file(wpt_dir() + "/" + std::string(name), std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  // The IDNA data has unpaired surrogates, which the URL API would read as U+FFFD.
  nlohmann::json data = nlohmann::json::parse(url_inspect::with_unpaired_surrogates_replaced(text.str()), nullptr,
                                              /*allow_exceptions=*/false);
  if (data.is_discarded()) return std::nullopt;
  return data;
}

std::string printable(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace url_test

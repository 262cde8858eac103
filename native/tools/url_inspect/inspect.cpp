#include "url_inspect/inspect.h"

#include <optional>
#include <string>

#include "url_inspect/json_line.h"
#include "url/url.h"

namespace url_inspect {
namespace {

nlohmann::ordered_json describe(const url::Url& url) {
  nlohmann::ordered_json fields;
  fields["href"] = url.href();
  fields["protocol"] = url.protocol();
  fields["username"] = url.username();
  fields["password"] = url.password();
  fields["host"] = url.host_with_port();
  fields["hostname"] = url.hostname();
  fields["port"] = url.port_text();
  fields["pathname"] = url.path_serialized();
  fields["search"] = url.search();
  fields["hash"] = url.hash();
  fields["origin"] = url.origin().serialization();
  return fields;
}

}  // namespace

nlohmann::ordered_json inspect(std::string_view line, const Options& /*options*/) {
  const std::optional<std::string> input = read_json_string(line);
  if (!input) return {{"error", "expected a JSON string"}};
  const url::ParseResult parsed = url::parse(*input);
  if (!parsed) return {{"failure", url::name(parsed.error())}};
  return describe(*parsed);
}

}  // namespace url_inspect

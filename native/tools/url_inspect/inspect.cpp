/*
 * Turns one input line into a JSON object in stages: decode the JSON string, parse it as a URL,
 * then list the URL's components. A failure in decoding or parsing returns at once with a
 * single-key object, so the key tells the outcomes apart.
 */
#include "tools/url_inspect/inspect.h"

#include <optional>
#include <string>

#include "src/navigation/classify.h"
#include "tools/url_inspect/json_line.h"
#include "url/url.h"

namespace url_inspect {
namespace {

nlohmann::ordered_json describe(const url::Url& url) {
  nlohmann::ordered_json fields;
  // ordered_json keeps insertion order, so the order of these assignments is the key order in the
  // output.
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

std::string_view verdict_name(qiro::navigation::NavigationVerdict verdict) {
  switch (verdict) {
    case qiro::navigation::NavigationVerdict::Internal:
      return "Internal";
    case qiro::navigation::NavigationVerdict::Site:
      return "Site";
    case qiro::navigation::NavigationVerdict::External:
      return "External";
    case qiro::navigation::NavigationVerdict::Blocked:
      return "Blocked";
  }
  // Reached only by a value outside the four cases above.
  return "";
}

}  // namespace

nlohmann::ordered_json inspect(std::string_view line, const Options& options) {
  const std::optional<std::string> input = read_json_string(line);
  if (!input) return {{"error", "expected a JSON string"}};
  const url::ParseResult parsed = url::parse(*input);
  if (!parsed) return {{"failure", url::name(parsed.error())}};
  auto fields = describe(*parsed);
  // Added after describe(), so the verdict comes last; without a site the key is absent.
  if (options.site) fields["verdict"] = verdict_name(qiro::navigation::classify(*parsed, *options.site));
  return fields;
}

}  // namespace url_inspect

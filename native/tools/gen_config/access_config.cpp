#include "tools/gen_config/access_config.h"

#include <map>
#include <regex>
#include <vector>

#include "tools/codegen/cpp_literal.h"
#include "tools/gen_config/json_object.h"

namespace config {
namespace {

using codegen::string_literal;

const std::regex kName(R"(^[a-z][a-z0-9_]*$)");
const std::regex kFamily(R"(^[a-z][a-z0-9-]*$)");
const std::regex kLabelPattern(R"(^[A-Za-z0-9_*?\[\]!^-]+$)");

std::vector<std::string> strings(const nlohmann::json& list, const std::string& path, const std::regex& shape) {
  std::vector<std::string> out;
  for (const auto& item : list) {
    if (!item.is_string() || !std::regex_match(item.get<std::string>(), shape))
      throw ConfigError(
          path + ": " +
          (item.is_string() ? "\"" + item.get<std::string>() + "\" is not allowed here" : "expected strings"));
    out.push_back(item.get<std::string>());
  }
  return out;
}

struct GrantRule {
  bool local = true;
  std::string url_pattern;
  std::vector<std::string> windows, webviews;
  std::vector<std::string> permissions;
};

GrantRule read_grant(JsonObject grant) {
  GrantRule rule;
  const auto context = grant.string("context");
  if (context != "local" && context != "remote") grant.fail("context", "expected \"local\" or \"remote\"");
  rule.local = context == "local";
  if (!rule.local) {
    rule.url_pattern = grant.string("url");
    if (rule.url_pattern.empty()) grant.fail("url", "a remote grant names the addresses it admits");
  }
  rule.windows = strings(grant.array("windows"), grant.path_of("windows"), kLabelPattern);
  rule.webviews = strings(grant.array("webviews"), grant.path_of("webviews"), kLabelPattern);
  if (rule.windows.empty() && rule.webviews.empty())
    grant.fail("windows", "a grant names at least one window or web view");
  static const std::regex kPermission(R"(^[a-z0-9:_-]+$)");
  rule.permissions = strings(grant.array("permissions"), grant.path_of("permissions"), kPermission);
  grant.finish();
  return rule;
}

std::string string_array(const std::string& name, const std::vector<std::string>& items, std::string& decls) {
  if (items.empty()) return "{}";
  decls += "constexpr std::string_view " + name + "[] = {";
  for (const auto& item : items) decls += string_literal(item) + ", ";
  decls += "};\n";
  return name;
}

}  // namespace

std::string generate_access_tables(const nlohmann::json& document, std::string_view ns,
                                   std::string_view function_name) {
  JsonObject root(document, "");
  const bool own_rules = root.boolean("ownCommandsHaveRules");

  // Permission sets: name -> full command names.
  std::map<std::string, std::vector<std::string>> sets;
  auto set_table = root.object("permissionSets");
  for (const auto& [set_name, body] : document.at("permissionSets").items()) {
    auto set = set_table.object(set_name);
    const auto family = set.string("family");
    if (!std::regex_match(family, kFamily)) set.fail("family", "not a family name");
    for (const auto& command : strings(set.array("commands"), set.path_of("commands"), kName))
      sets[set_name].push_back(std::string("plugin:").append(family).append("|").append(command));
    set.finish();
  }
  set_table.finish();

  std::vector<GrantRule> grants;
  std::size_t index = 0;
  for (const auto& grant : root.array("grants"))
    grants.push_back(read_grant(JsonObject(grant, "grants[" + std::to_string(index++) + "]")));
  if (!root.array("denied").empty()) root.fail("denied", "denied entries are not supported by this build");
  auto scopes = root.object("scopes");
  scopes.object("commands");
  if (!document.at("scopes").at("commands").empty()) scopes.fail("commands", "no command of this build reads a scope");
  if (!scopes.array("global").empty()) scopes.fail("global", "no command of this build reads a scope");
  scopes.finish();
  root.finish();

  // command -> indices of the grants that name it, in grant order.
  std::map<std::string, std::vector<std::size_t>> allowed;
  for (std::size_t g = 0; g < grants.size(); ++g) {
    for (const auto& permission : grants[g].permissions) {
      const auto set = sets.find(permission);
      if (set == sets.end())
        throw ConfigError("grants[" + std::to_string(g) + "].permissions: unknown permission set " + permission);
      for (const auto& command : set->second) {
        auto& list = allowed[command];
        if (list.empty() || list.back() != g) list.push_back(g);
      }
    }
  }

  std::string decls;
  std::vector<std::string> grant_literals;
  for (std::size_t g = 0; g < grants.size(); ++g) {
    const auto& rule = grants[g];
    const auto windows = string_array("kGrant" + std::to_string(g) + "Windows", rule.windows, decls);
    const auto webviews = string_array("kGrant" + std::to_string(g) + "Webviews", rule.webviews, decls);
    std::string literal = rule.local ? "{shell::CallContext::Local, " : "{shell::CallContext::Remote, ";
    literal.append(string_literal(rule.url_pattern)).append(", ").append(windows).append(", ").append(webviews);
    grant_literals.push_back(literal.append(", std::nullopt}"));
  }

  // One array of grants per distinct list, which the commands' entries point into.
  std::map<std::vector<std::size_t>, std::string> grant_lists;
  for (const auto& [command, list] : allowed) {
    if (grant_lists.count(list)) continue;
    const std::string name = "kGrantList" + std::to_string(grant_lists.size());
    decls += "constexpr shell::Grant " + name + "[] = {\n";
    for (auto g : list) decls += "    " + grant_literals[g] + ",\n";
    decls += "};\n";
    grant_lists[list] = name;
  }

  std::string out =
      "// Generated at build time from the access configuration. Do not edit.\n"
      "#include <optional>\n#include <string_view>\n\n#include \"shell/config/access_tables.h\"\n\n";
  out += "namespace " + std::string(ns) + " {\nnamespace {\n\n" + decls + "\n";
  if (!allowed.empty()) {
    out += "constexpr shell::CommandGrants kAllowed[] = {\n";
    for (const auto& [command, list] : allowed)
      out += "    {" + string_literal(command) + ", " + grant_lists[list] + "},\n";
    out += "};\n\n";
  }
  out += "}  // namespace\n\n";
  out += "const shell::AccessTables& " + std::string(function_name) + "() {\n";
  out += "  static constexpr shell::AccessTables tables{" + std::string(allowed.empty() ? "{}" : "kAllowed") +
         ", {}, " + (own_rules ? "true" : "false") + "};\n  return tables;\n}\n\n}  // namespace " + std::string(ns) +
         "\n";
  return out;
}

}  // namespace config

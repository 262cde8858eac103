#include "tools/gen_config/app_config.h"

#include <algorithm>
#include <regex>
#include <set>

#include "tools/codegen/cpp_literal.h"
#include "tools/gen_config/json_object.h"

namespace config {
namespace {

using codegen::string_literal;

std::string quoted(const std::string& text) { return string_literal(text); }

std::string optional_text(const std::optional<std::string>& text) {
  return text ? "std::string_view(" + quoted(*text) + ")" : "std::nullopt";
}

std::string optional_number(const std::optional<int>& n) { return n ? std::to_string(*n) : "std::nullopt"; }

std::string optional_flag(const std::optional<bool>& b) { return b ? (*b ? "true" : "false") : "std::nullopt"; }

std::string flag(bool b) { return b ? "true" : "false"; }

std::string field(const char* name, const std::string& value) {
  return "      ." + std::string(name) + " = " + value + ",\n";
}

const std::regex kSemVer(R"(^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$)");
const std::regex kIdentifier(R"(^[A-Za-z][A-Za-z0-9-]*(\.[A-Za-z][A-Za-z0-9-]*)+$)");
const std::regex kPackageName(R"(^[a-z0-9][a-z0-9+.-]+$)");
const std::regex kLabel(R"(^[A-Za-z0-9_-]+$)");
const std::regex kColor(R"(^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$)");

std::string emit_identity(JsonObject identity) {
  const auto product = identity.string("productName");
  if (product.empty()) identity.fail("productName", "must not be empty");
  const auto version = identity.string("version");
  std::smatch parts;
  if (!std::regex_match(version, parts, kSemVer))
    identity.fail("version", "not a semantic version (major.minor.patch)");
  const auto identifier = identity.string("identifier");
  if (!std::regex_match(identifier, kIdentifier))
    identity.fail("identifier", "not a reverse-DNS name such as com.example.app");
  const auto package = identity.string("packageName");
  if (!std::regex_match(package, kPackageName)) identity.fail("packageName", "not a Debian package name");
  const auto description = identity.string("description");
  if (description.empty()) identity.fail("description", "must not be empty");
  identity.finish();

  return "  .identity = {\n" + field("product_name", quoted(product)) + field("version", quoted(version)) +
         field("semver", "{" + parts[1].str() + ", " + parts[2].str() + ", " + parts[3].str() + "}") +
         field("identifier", quoted(identifier)) + field("package_name", quoted(package)) +
         field("description", quoted(description)) + "  },\n";
}

std::string emit_color(JsonObject& entry, const char* key) {
  const auto color = entry.optional_string(key);
  if (!color) return "std::nullopt";
  if (!std::regex_match(*color, kColor)) entry.fail(key, "expected #rrggbb or #rrggbbaa");
  auto byte = [&](std::size_t at) { return std::to_string(std::stoi(color->substr(at, 2), nullptr, 16)); };
  return "shell::Rgba{" + byte(1) + ", " + byte(3) + ", " + byte(5) + ", " + (color->size() == 9 ? byte(7) : "255") +
         "}";
}

// A key the shell reads but has one way to honour: any other value fails the build, so the
// configuration never says something the program does not do.
void require_flag(JsonObject& object, const char* key, bool supported, const char* why) {
  if (object.boolean(key) != supported)
    object.fail(key, std::string("only ") + flag(supported) + " is supported: " + why);
}

void check_limit(JsonObject& entry, const char* min_key, std::optional<int> min, const char* max_key,
                 std::optional<int> max, int initial) {
  if (min && max && *min > *max) entry.fail(min_key, std::string("larger than ") + max_key);
  if (min && initial < *min) entry.fail(min_key, "larger than the initial size");
  if (max && initial > *max) entry.fail(max_key, "smaller than the initial size");
}

// What the windows' one web context is made from: the settings of the first entry.
struct WebContextSettings {
  bool incognito = false;
  std::optional<std::string> data_directory;
  std::optional<std::string> proxy_url;
  bool operator==(const WebContextSettings&) const = default;
};

std::string emit_window(JsonObject entry, WebContextSettings& web_context) {
  std::string out = "    {\n";
  const auto label = entry.string("label");
  if (!std::regex_match(label, kLabel)) entry.fail("label", "use letters, digits, '-' and '_'");
  out += field("label", quoted(label));
  out += field("create", flag(entry.boolean("create")));
  out += field("url", quoted(entry.string("url")));
  out += field("title", quoted(entry.string("title")));

  const int width = entry.positive_int("width");
  const int height = entry.positive_int("height");
  const auto min_width = entry.optional_positive_int("minWidth");
  const auto min_height = entry.optional_positive_int("minHeight");
  const auto max_width = entry.optional_positive_int("maxWidth");
  const auto max_height = entry.optional_positive_int("maxHeight");
  check_limit(entry, "minWidth", min_width, "maxWidth", max_width, width);
  check_limit(entry, "minHeight", min_height, "maxHeight", max_height, height);
  out += field("width", std::to_string(width)) + field("height", std::to_string(height));
  out += field("min_width", optional_number(min_width)) + field("min_height", optional_number(min_height));
  out += field("max_width", optional_number(max_width)) + field("max_height", optional_number(max_height));
  const auto x = entry.optional_int("x");
  const auto y = entry.optional_int("y");
  if (x.has_value() != y.has_value()) entry.fail(x ? "y" : "x", "x and y are set together or not at all");
  out += field("x", optional_number(x)) + field("y", optional_number(y));

  static const std::pair<const char*, const char*> kFlags[] = {
      {"center", "center"},
      {"resizable", "resizable"},
      {"maximizable", "maximizable"},
      {"minimizable", "minimizable"},
      {"closable", "closable"},
      {"fullscreen", "fullscreen"},
      {"maximized", "maximized"},
      {"visible", "visible"},
      {"focus", "focus"},
      {"focusable", "focusable"},
      {"decorations", "decorations"},
      {"transparent", "transparent"},
      {"alwaysOnTop", "always_on_top"},
      {"alwaysOnBottom", "always_on_bottom"},
      {"visibleOnAllWorkspaces", "visible_on_all_workspaces"},
      {"skipTaskbar", "skip_taskbar"},
  };
  for (const auto& [key, member] : kFlags) out += field(member, flag(entry.boolean(key)));
  require_flag(entry, "shadow", true, "the window manager draws the window's shadow");
  require_flag(entry, "contentProtected", false, "X11 offers no protection against screen capture");

  out += field("background_color", emit_color(entry, "backgroundColor"));
  out += field("accent_color", emit_color(entry, "accentColor"));
  out += field("zoom_hotkeys_enabled", flag(entry.boolean("zoomHotkeysEnabled")));
  const auto throttling = entry.string("backgroundThrottling");
  if (throttling != "disabled" && throttling != "throttle")
    entry.fail("backgroundThrottling", "expected \"disabled\" or \"throttle\"");
  out += field("background_throttling", throttling == "disabled" ? "shell::BackgroundThrottling::Disabled"
                                                                 : "shell::BackgroundThrottling::Throttle");
  static const std::pair<const char*, const char*> kAutoplay[] = {
      {"allow", "shell::Autoplay::Allow"},
      {"withoutSound", "shell::Autoplay::WithoutSound"},
      {"deny", "shell::Autoplay::Deny"},
  };
  const auto autoplay = entry.string("autoplay");
  const auto* policy = std::ranges::find(kAutoplay, autoplay, &std::pair<const char*, const char*>::first);
  if (policy == std::end(kAutoplay)) entry.fail("autoplay", "expected \"allow\", \"withoutSound\" or \"deny\"");
  out += field("autoplay", policy->second);
  const bool incognito = entry.boolean("incognito");
  const auto data_directory = entry.optional_string("dataDirectory");
  const auto proxy_url = entry.optional_string("proxyUrl");
  web_context = {incognito, data_directory, proxy_url};
  out += field("user_agent", optional_text(entry.optional_string("userAgent")));
  out += field("javascript_disabled", flag(entry.boolean("javascriptDisabled")));
  out += field("devtools", optional_flag(entry.optional_boolean("devtools")));
  const auto theme = entry.optional_string("theme");
  if (theme && *theme != "light" && *theme != "dark") entry.fail("theme", "expected \"light\", \"dark\" or null");
  out += field("theme", !theme ? "std::nullopt" : *theme == "dark" ? "shell::Theme::Dark" : "shell::Theme::Light");
  out += field("parent", optional_text(entry.optional_string("parent")));
  entry.finish();
  return out + "    },\n";
}

std::string emit_security(JsonObject security, std::string& decls) {
  std::string out = "  .security = {\n";
  const auto policy = security.string("contentSecurityPolicy");
  if (policy.empty()) security.fail("contentSecurityPolicy", "must not be empty");
  out += field("content_security_policy", quoted(policy));
  if (security.optional_string("devContentSecurityPolicy"))
    security.fail("devContentSecurityPolicy", "only null is supported: contentSecurityPolicy applies to every build");
  require_flag(security, "freezePrototype", false, "the packaged pages' prototypes are not frozen");
  out += field("policy_additions", flag(security.boolean("policyAdditions")));

  auto files = security.object("localFileAccess");
  require_flag(files, "enabled", false, "pages never read local files");
  if (!files.array("allowedPaths").empty())
    files.fail("allowedPaths", "only [] is supported: pages never read local files");
  files.finish();

  require_flag(security, "isolatedCommands", false, "commands run in the application itself");
  std::string header_list = "{}";
  for (const auto& header : security.array("extraHeaders")) {
    if (!header.is_object() || header.size() != 2 || !header.contains("name") || !header.contains("value") ||
        !header["name"].is_string() || !header["value"].is_string())
      security.fail("extraHeaders", "expected {\"name\": \"...\", \"value\": \"...\"} objects");
    if (header_list == "{}") {
      header_list = "kExtraHeaders";
      decls += "constexpr shell::HttpHeader kExtraHeaders[] = {\n";
    }
    decls += "    {" + quoted(header["name"].get<std::string>()) + ", " + quoted(header["value"].get<std::string>()) +
             "},\n";
  }
  if (header_list != "{}") decls += "};\n\n";
  out += field("extra_headers", header_list);

  if (!security.array("grants").empty()) security.fail("grants", "access grants belong in the access rules");
  security.finish();
  return out + "  },\n";
}

// The window manager shows whichever size of the table suits it, so a second icon of a size
// already there would never be seen: it is taken for a mistake in the list. The table is
// smallest first, whatever the order of the files.
std::string emit_icons(std::span<const IconPixels> icons) {
  if (icons.empty()) throw ConfigError("window icons: none given");
  std::vector<const IconPixels*> by_size;
  for (const auto& icon : icons) by_size.push_back(&icon);
  std::ranges::stable_sort(by_size, {}, &IconPixels::size);
  std::string arrays;
  std::string table = "constexpr shell::WindowIcon kWindowIcons[] = {\n";
  std::set<int> sizes;
  for (const IconPixels* listed : by_size) {
    const IconPixels& icon = *listed;
    if (icon.size <= 0 || icon.rgba.size() != static_cast<std::size_t>(icon.size) * icon.size * 4)
      throw ConfigError("window icon " + icon.name + ": expected square RGBA pixels");
    const std::string size = std::to_string(icon.size);
    if (!sizes.insert(icon.size).second)
      // NOLINTNEXTLINE(performance-inefficient-string-concatenation): an error, said once
      throw ConfigError("window icon " + icon.name + ": a second icon of " + size + "x" + size + " pixels");
    arrays.append("constexpr std::uint8_t kWindowIcon").append(size).append("[] = {");
    arrays.append(codegen::byte_list(icon.rgba)).append("\n};\n\n");
    table.append("    {").append(size).append(", kWindowIcon").append(size).append("},\n");
  }
  return arrays + table + "};\n\n";
}

}  // namespace

std::string generate_app_config(const nlohmann::json& document, std::span<const IconPixels> icons,
                                std::string_view source_name, std::string_view ns, std::string_view function_name) {
  JsonObject root(document, "");
  std::string decls;
  const std::string identity = emit_identity(root.object("identity"));

  std::string windows;
  std::size_t index = 0;
  std::optional<WebContextSettings> first_web_context;
  for (const auto& entry : root.array("windows")) {
    const std::string path = "windows[" + std::to_string(index++) + "]";
    WebContextSettings web_context;
    windows += emit_window(JsonObject(entry, path), web_context);
    if (!first_web_context) first_web_context = web_context;
    if (web_context != *first_web_context)
      throw ConfigError(path +
                        ": incognito, dataDirectory and proxyUrl must be those of windows[0]: every window "
                        "shares one web context");
  }
  const std::string security = emit_security(root.object("security"), decls);
  auto bridge = root.object("bridge");
  const bool bridge_enabled = bridge.boolean("enabled");
  bridge.finish();
  root.finish();

  const std::string icon_table = emit_icons(icons);

  std::string out =
      "// Generated at build time from the application configuration. Do not edit.\n"
      "#include <cstdint>\n#include <optional>\n#include <string_view>\n\n#include \"shell/config/app_config.h\"\n\n";
  out += "namespace " + std::string(ns) + " {\nnamespace {\n\n";
  out += icon_table;
  out += decls;
  if (!windows.empty()) out += "constexpr shell::WindowEntry kWindows[] = {\n" + windows + "};\n\n";
  out += "}  // namespace\n\n";
  out += "const shell::AppConfig& " + std::string(function_name) + "() {\n";
  out += "  static constexpr shell::AppConfig config{\n";
  out += "  .source_name = " + quoted(std::string(source_name)) + ",\n";
  out += identity;
  out += "  .windows = " + std::string(windows.empty() ? "{}" : "kWindows") + ",\n";
  const WebContextSettings web_context = first_web_context.value_or(WebContextSettings{});
  out += "  .web_context = {\n";
  out += field("incognito", flag(web_context.incognito));
  out += field("data_directory", optional_text(web_context.data_directory));
  out += field("proxy_url", optional_text(web_context.proxy_url));
  out += "  },\n";
  out += security;
  out += "  .bridge_enabled = " + flag(bridge_enabled) + ",\n";
  out += "  .window_icons = kWindowIcons,\n";
  out += "  };\n  return config;\n}\n\n}  // namespace " + std::string(ns) + "\n";
  return out;
}

}  // namespace config

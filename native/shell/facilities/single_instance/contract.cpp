/*
 * Derives the bus name and object path from an application identifier, and converts a Handoff to
 * and from the D-Bus call body. Encoding and decoding mirror each other: the startup id travels as
 * the last string of the argument array and is split off again on arrival. Nothing here keeps
 * state.
 */
#include "shell/facilities/single_instance/contract.h"

#include <algorithm>

namespace shell::single_instance {

std::string bus_name_for(std::string_view identifier) { return std::string(identifier) + ".SingleInstance"; }

// "com.my-app.SingleInstance" becomes "/com/my_app/SingleInstance"; the dash has to go because
// object paths allow only letters, digits and underscores between slashes.
std::string object_path_for(std::string_view bus_name) {
  std::string path(bus_name);
  std::ranges::replace(path, '.', '/');
  std::ranges::replace(path, '-', '_');
  if (!path.starts_with('/')) path.insert(path.begin(), '/');
  return path;
}

std::optional<Handoff> decode_handoff(GVariant* body) {
  // The child reads below rely on this exact type, so a null or differently shaped body ends here.
  if (!body || !g_variant_is_of_type(body, G_VARIANT_TYPE("(ass)"))) return std::nullopt;

  Handoff handoff;
  g_autoptr(GVariant) argv = g_variant_get_child_value(body, 0);
  const gsize count = g_variant_n_children(argv);
  handoff.argv.reserve(count);
  for (gsize i = 0; i < count; ++i) {
    gsize length = 0;
    g_autoptr(GVariant) arg = g_variant_get_child_value(argv, i);
    const gchar* text = g_variant_get_string(arg, &length);
    handoff.argv.emplace_back(text, length);
  }
  g_autoptr(GVariant) cwd = g_variant_get_child_value(body, 1);
  gsize length = 0;
  const gchar* text = g_variant_get_string(cwd, &length);
  handoff.cwd.assign(text, length);
  // {"app", "--desktop-startup-id=x1"} yields argv {"app"} and startup_id "x1"; a bare prefix with
  // no id stays an ordinary argument.
  if (!handoff.argv.empty() && handoff.argv.back().starts_with(kStartupIdArgument) &&
      handoff.argv.back().size() > kStartupIdArgument.size()) {
    handoff.startup_id = handoff.argv.back().substr(kStartupIdArgument.size());
    handoff.argv.pop_back();
  }
  return handoff;
}

GVariant* encode_handoff(const Handoff& handoff) {
  GVariantBuilder argv;
  g_variant_builder_init(&argv, G_VARIANT_TYPE_STRING_ARRAY);
  for (const auto& arg : handoff.argv) g_variant_builder_add(&argv, "s", arg.c_str());
  // Added last because the decoder looks at the final argument only.
  if (!handoff.startup_id.empty())
    g_variant_builder_add(&argv, "s", (std::string(kStartupIdArgument) + handoff.startup_id).c_str());
  // g_variant_new consumes the builder, so it needs no clearing.
  return g_variant_new("(ass)", &argv, handoff.cwd.c_str());
}

}  // namespace shell::single_instance

// gen_config: checks the application configuration and compiles it into the program.
//   gen_config OUT.cpp NAMESPACE FUNCTION CONFIG.json ICON.png
// Any bad value stops the build with a message naming it.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

#include "codegen/cpp_literal.h"
#include "gen_config/app_config.h"
#include "gen_config/json_object.h"

namespace {

config::IconPixels read_icon(const char* path) {
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path, &error);
  if (!pixbuf) {
    std::string message = std::string("window icon ") + path + ": " + error->message;
    g_error_free(error);
    throw config::ConfigError(message);
  }
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const bool rgba = gdk_pixbuf_get_has_alpha(pixbuf) && gdk_pixbuf_get_n_channels(pixbuf) == 4 &&
                    gdk_pixbuf_get_bits_per_sample(pixbuf) == 8;
  config::IconPixels icon;
  if (width == height && rgba) {
    icon.size = width;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int row = 0; row < height; ++row)
      icon.rgba.insert(icon.rgba.end(), pixels + row * stride, pixels + row * stride + width * 4);
  }
  g_object_unref(pixbuf);
  if (icon.size == 0) throw config::ConfigError(std::string("window icon ") + path + ": expected a square 8-bit RGBA PNG");
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s OUT.cpp NAMESPACE FUNCTION CONFIG.json ICON.png\n", argv[0]);
    return 2;
  }
  const char* config_path = argv[4];
  try {
    std::ifstream in(config_path);
    if (!in) throw config::ConfigError("cannot read the file");
    const auto document = nlohmann::json::parse(in);
    const char* slash = std::strrchr(config_path, '/');
    const auto source = config::generate_app_config(document, read_icon(argv[5]), slash ? slash + 1 : config_path,
                                                    argv[2], argv[3]);
    if (!codegen::write_if_changed(argv[1], source)) throw config::ConfigError(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", config_path, e.what());
    return 1;
  }
  return 0;
}

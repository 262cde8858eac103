// gen_config: checks the program's configuration and compiles it into the program.
//   gen_config app OUT.cpp NAMESPACE FUNCTION APP.json ICON.png
//   gen_config access OUT.cpp NAMESPACE FUNCTION ACCESS.json
// Any bad value stops the build with a message naming it.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

#include "tools/codegen/cpp_literal.h"
#include "tools/gen_config/access_config.h"
#include "tools/gen_config/app_config.h"
#include "tools/gen_config/json_object.h"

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

nlohmann::json read_json(const char* path) {
  std::ifstream in(path);
  if (!in) throw config::ConfigError("cannot read the file");
  return nlohmann::json::parse(in);
}

const char* file_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

int usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s app OUT.cpp NAMESPACE FUNCTION APP.json ICON.png\n"
               "       %s access OUT.cpp NAMESPACE FUNCTION ACCESS.json\n",
               self, self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return usage(argv[0]);
  const std::string mode = argv[1];
  const char* out = argv[2];
  const char* config_path = argv[5];
  try {
    std::string source;
    if (mode == "app" && argc == 7)
      source = config::generate_app_config(read_json(config_path), read_icon(argv[6]), file_name(config_path), argv[3], argv[4]);
    else if (mode == "access" && argc == 6)
      source = config::generate_access_tables(read_json(config_path), argv[3], argv[4]);
    else
      return usage(argv[0]);
    if (!codegen::write_if_changed(out, source)) throw config::ConfigError(std::string("cannot write ") + out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", config_path, e.what());
    return 1;
  }
  return 0;
}

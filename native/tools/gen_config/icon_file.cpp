/*
 * Decodes an image with gdk-pixbuf and copies its pixels, without padding, into the form the icon
 * table is generated from.
 */
#include "tools/gen_config/icon_file.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "shell/core/gobject_ref.h"
#include "tools/gen_config/json_object.h"

namespace config {

IconPixels read_icon(const std::string& path) {
  g_autoptr(GError) error = nullptr;
  const auto pixbuf = shell::GRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_file(path.c_str(), &error));
  // The exception copies the message, so it outlives the GError, which is freed on leaving the
  // function.
  if (!pixbuf) throw ConfigError("window icon " + path + ": " + error->message);
  const int width = gdk_pixbuf_get_width(pixbuf.get());
  const int height = gdk_pixbuf_get_height(pixbuf.get());
  if (width != height || !gdk_pixbuf_get_has_alpha(pixbuf.get()) || gdk_pixbuf_get_n_channels(pixbuf.get()) != 4 ||
      gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8)
    throw ConfigError("window icon " + path + ": expected a square 8-bit RGBA PNG");

  IconPixels icon{path, width, {}};
  const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf.get()));
  const auto row_bytes = static_cast<std::size_t>(width) * 4;
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
  // Rows may be padded up to the stride, so each is copied by itself and without its padding. A
  // 32-pixel icon gives 32 rows of 128 bytes, 4096 in all, which is the size emit_icons checks.
  for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row)
    icon.rgba.insert(icon.rgba.end(), pixels + row * stride, pixels + row * stride + row_bytes);
  return icon;
}

}  // namespace config

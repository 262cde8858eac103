#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>

namespace shell {

enum class ZoomStep { In, Out, Reset };

inline constexpr double kZoomStep = 0.2;
inline constexpr double kMinZoom = 0.2;
inline constexpr double kMaxZoom = 10.0;

// The zoom level after one step of 0.2, clamped to [kMinZoom, kMaxZoom].
double zoomed(double level, ZoomStep step);

// The step a key press stands for: Ctrl with "=" or "+" zooms in, with "-" out, with "0"
// resets. Any other key, or no Ctrl, is no zoom key.
std::optional<ZoomStep> zoom_step_for_key(guint keyval, GdkModifierType state);

// Ctrl with "=", "+", "-", "0" and Ctrl with the wheel zoom the web view of `window`,
// whatever page it shows. The keys are taken before the page sees them.
void attach_zoom_keys(GtkWindow* window, WebKitWebView* web_view);

}  // namespace shell

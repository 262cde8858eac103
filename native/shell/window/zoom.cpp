#include "shell/window/zoom.h"

#include <algorithm>
#include <cmath>

#include "shell/core/signal.h"

namespace shell {
namespace {

// Sums of 0.2 drift in binary floating point (1 + 5 * 0.2 != 2); a millionth is far below
// anything the page can show, so rounding there keeps repeated steps exact.
double without_drift(double level) { return std::round(level * 1e6) / 1e6; }

void apply(WebKitWebView* web_view, ZoomStep step) {
  webkit_web_view_set_zoom_level(web_view, zoomed(webkit_web_view_get_zoom_level(web_view), step));
}

}  // namespace

double zoomed(double level, ZoomStep step) {
  switch (step) {
    case ZoomStep::Reset:
      return 1.0;
    case ZoomStep::In:
      return std::clamp(without_drift(level + kZoomStep), kMinZoom, kMaxZoom);
    case ZoomStep::Out:
      return std::clamp(without_drift(level - kZoomStep), kMinZoom, kMaxZoom);
  }
  return level;
}

std::optional<ZoomStep> zoom_step_for_key(guint keyval, GdkModifierType state) {
  if (!(state & GDK_CONTROL_MASK)) return std::nullopt;
  switch (keyval) {
    case GDK_KEY_equal:
    case GDK_KEY_plus:
    case GDK_KEY_KP_Add:
      return ZoomStep::In;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      return ZoomStep::Out;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      return ZoomStep::Reset;
    default:
      return std::nullopt;
  }
}

void attach_zoom_keys(GtkWindow* window, WebKitWebView* web_view) {
  // The window's own handler runs before GTK hands the key to the focused web view.
  connect_signal<gboolean(GtkWidget*, GdkEventKey*)>(
      window, "key-press-event", [web_view](GtkWidget*, GdkEventKey* event) -> gboolean {
        const auto step = zoom_step_for_key(event->keyval, static_cast<GdkModifierType>(event->state));
        if (!step) return FALSE;
        apply(web_view, *step);
        return TRUE;
      });

  connect_signal<gboolean(GtkWidget*, GdkEventScroll*)>(
      web_view, "scroll-event", [web_view](GtkWidget*, GdkEventScroll* event) -> gboolean {
        if (!(event->state & GDK_CONTROL_MASK)) return FALSE;
        bool away_from_user = false;
        switch (event->direction) {
          case GDK_SCROLL_UP:
            away_from_user = true;
            break;
          case GDK_SCROLL_DOWN:
            break;
          case GDK_SCROLL_SMOOTH:
            if (event->delta_y == 0) return FALSE;
            away_from_user = event->delta_y < 0;
            break;
          default:
            return FALSE;  // sideways: not a zoom gesture
        }
        apply(web_view, away_from_user ? ZoomStep::In : ZoomStep::Out);
        return TRUE;  // the page does not scroll
      });
}

}  // namespace shell

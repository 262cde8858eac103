#include "shell/facilities/window_state/window_tracking.h"

#include "shell/core/signal.h"
#include "shell/facilities/window_state/gtk_window_control.h"

namespace shell::window_state {

void track_window(GtkWindow* window, std::string label, std::shared_ptr<RecordCache> cache, WindowAspects aspects) {
  // Until the window manager first maps the window, its configure events only tell of it
  // being framed and placed, with moments where the frame still sits at the origin; none of
  // that is the user's doing. Main thread only, like the handlers that share it.
  auto placed = std::make_shared<bool>(gtk_widget_get_mapped(GTK_WIDGET(window)) != FALSE);
  connect_signal<gboolean(GtkWidget*, GdkEvent*)>(window, "map-event", [placed](GtkWidget*, GdkEvent*) -> gboolean {
    *placed = true;
    return FALSE;
  });

  // GTK reports moves and resizes alike as a configure event on the top-level; the cache
  // tells a move from a configure that left the window in place. Connected before GTK's own
  // handler, which stops the emission.
  connect_signal<gboolean(GtkWidget*, GdkEventConfigure*)>(
      window, "configure-event", [label, cache, aspects, placed](GtkWidget* widget, GdkEventConfigure*) -> gboolean {
        if (!*placed) return FALSE;
        if (const auto control = GtkWindowControl::of(GTK_WINDOW(widget))) {
          cache->window_moved(label, *control, control->outer_position(), aspects);
          cache->window_resized(label, *control, control->inner_size(), aspects);
        }
        return FALSE;
      });

  connect_signal<gboolean(GtkWidget*, GdkEvent*)>(
      window, "delete-event",
      [label = std::move(label), cache = std::move(cache), aspects](GtkWidget* widget, GdkEvent*) -> gboolean {
        if (const auto control = GtkWindowControl::of(GTK_WINDOW(widget)))
          cache->close_requested(label, *control, aspects);
        return FALSE;  // the window closes as it would have
      });
}

}  // namespace shell::window_state

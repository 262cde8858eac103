/*
 * Copies the stored mute choice into each new window's web view, then subscribes to later changes;
 * the callback holds its own copy of the settings object, so it doesn't depend on the local
 * pointer.
 */
#include "shell/facilities/sound/sound_facility.h"

#include <webkit2/webkit2.h>

#include "shell/app/app.h"
#include "shell/facilities/settings/settings_facility.h"

namespace shell {

void SoundFacility::window_created(const AppHandle& app, const WindowHandle& window) {
  auto* kept = app.facility<SettingsFacility>();
  WebKitWebView* web_view = window.web_view();
  if (!kept || !web_view) return;
  webkit_web_view_set_is_muted(web_view, kept->settings().get(kMuted));
  // Set before watching: a start only reads the choice.
  window.events().watch_muted([settings = kept->settings()](bool muted) mutable { settings.set(kMuted, muted); });
}

}  // namespace shell

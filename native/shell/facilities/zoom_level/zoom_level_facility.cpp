#include "shell/facilities/zoom_level/zoom_level_facility.h"

#include <webkit2/webkit2.h>

#include <string>

#include "shell/app/app.h"
#include "shell/assets/page_origin.h"
#include "shell/facilities/zoom_level/zoom_file.h"
#include "shell/storage/config_folder.h"

namespace shell::zoom_level {

namespace {

constexpr double kPackagedPageZoom = 1.0;

// An address WebKit does not give counts as a packaged page's: the level that is never kept.
bool is_packaged_page(std::string_view address) { return address.empty() || has_page_scheme(address); }

bool on_packaged_page(WebKitWebView* web_view) {
  const char* uri = webkit_web_view_get_uri(web_view);
  return is_packaged_page(uri ? uri : "");
}

double kept_level(const ZoomFile& file, const std::string& label) {
  return file.look([&](const ZoomLevels& levels) {
    const auto found = levels.find(label);
    return found == levels.end() ? 1.0 : found->second;
  });
}

void set_level_for(WebKitWebView* web_view, std::string_view address, const ZoomFile& file, const std::string& label) {
  webkit_web_view_set_zoom_level(web_view, is_packaged_page(address) ? kPackagedPageZoom : kept_level(file, label));
}

void level_changed(ZoomFile& file, const std::string& label, double level) {
  file.change([&](ZoomLevels& levels) {
    auto [place, added] = levels.try_emplace(label, level);
    if (!added && place->second == level) return false;
    place->second = level;
    return true;
  });
}

}  // namespace

Status ZoomLevelFacility::setup(const AppHandle& app) {
  file_ = ZoomFile::open(storage::config_folder(app.context().config->identity.identifier), std::string(kFileName),
                         {read_zoom_levels, write_zoom_levels});
  return {};
}

void ZoomLevelFacility::window_created(const AppHandle&, const WindowHandle& window) {
  WebKitWebView* web_view = window.web_view();
  if (!file_ || !web_view) return;
  WebViewEvents& events = window.events();

  // Set when the response of a new page of the window is in and before its document exists:
  // the level reaches the web process ahead of the answer that lets the page load, so the
  // page is laid out at its zoom from its first line (a game may measure its window once, as
  // it starts). Set again as a page commits, for one that comes back from the history without
  // a response.
  events.watch_responses([web_view, file = *file_, label = window.label()](std::string_view address) {
    set_level_for(web_view, address, file, label);
  });
  events.watch_loads([web_view, file = *file_, label = window.label()](LoadStage stage, std::string_view address) {
    if (stage == LoadStage::Committed) set_level_for(web_view, address, file, label);
  });
  // However the level changed (keys, wheel, the lines above), a web page's level is kept.
  events.watch_zoom_level([web_view, file = *file_, label = window.label()](double level) mutable {
    if (!on_packaged_page(web_view)) level_changed(file, label, level);
  });
}

void ZoomLevelFacility::exiting(const AppHandle&) {
  if (file_) (void)file_->flush();  // nobody to tell at exit; the previous file stays
}

}  // namespace shell::zoom_level

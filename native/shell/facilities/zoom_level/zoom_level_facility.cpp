#include "shell/facilities/zoom_level/zoom_level_facility.h"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "shell/app/app.h"
#include "shell/assets/page_origin.h"
#include "shell/core/blocking_pool.h"
#include "shell/core/signal.h"
#include "shell/facilities/window_state/config_dir.h"
#include "shell/facilities/window_state/state_file.h"
#include "shell/facilities/zoom_level/zoom_file.h"

namespace shell::zoom_level {

// The levels as this run knows them. Changed on the main thread, written from the pool and
// at exit.
struct ZoomStore {
  std::optional<std::filesystem::path> folder;
  std::mutex mutex;  // guards `levels` and `changed`
  ZoomLevels levels;
  bool changed = false;  // since the file was last written or read
  std::mutex writing;    // one writer at a time, so the last one writes the last levels
};

namespace {

constexpr double kPackagedPageZoom = 1.0;

bool is_packaged_page(const char* uri) { return !uri || has_page_scheme(uri); }

bool on_packaged_page(WebKitWebView* web_view) { return is_packaged_page(webkit_web_view_get_uri(web_view)); }

double kept_level(ZoomStore& store, const std::string& label) {
  std::lock_guard lock(store.mutex);
  const auto found = store.levels.find(label);
  return found == store.levels.end() ? 1.0 : found->second;
}

void set_level_for(WebKitWebView* web_view, const char* uri, ZoomStore& store, const std::string& label) {
  webkit_web_view_set_zoom_level(web_view, is_packaged_page(uri) ? kPackagedPageZoom : kept_level(store, label));
}

// Whatever the levels are when it runs; an older snapshot is never written after a newer one.
void write_file(ZoomStore& store) {
  if (!store.folder) return;
  std::lock_guard writer(store.writing);
  std::string text;
  {
    std::lock_guard lock(store.mutex);
    if (!store.changed) return;
    text = write_zoom_levels(store.levels);
    store.changed = false;
  }
  if (!window_state::replace_file(*store.folder, ZoomLevelFacility::kFileName, text).has_value()) {
    std::lock_guard lock(store.mutex);
    store.changed = true;  // tried again with the next change or at exit
  }
}

void level_changed(const std::shared_ptr<ZoomStore>& store, const std::string& label, double level) {
  {
    std::lock_guard lock(store->mutex);
    auto [place, added] = store->levels.try_emplace(label, level);
    if (!added && place->second == level) return;
    place->second = level;
    store->changed = true;
  }
  run_blocking([store] { write_file(*store); });
}

}  // namespace

ZoomLevelFacility::ZoomLevelFacility() = default;
ZoomLevelFacility::~ZoomLevelFacility() = default;

Status ZoomLevelFacility::setup(const AppHandle& app) {
  store_ = std::make_shared<ZoomStore>();
  if (const AppConfig* config = app.context().config)
    store_->folder = window_state::config_directory(config->identity.identifier);
  if (!store_->folder) return {};
  if (const auto text = window_state::read_small_file(*store_->folder / kFileName))
    if (auto levels = read_zoom_levels(*text)) store_->levels = std::move(*levels);
  return {};
}

void ZoomLevelFacility::window_created(const AppHandle&, const WindowHandle& window) {
  WebKitWebView* web_view = window.web_view();
  if (!store_ || !web_view) return;

  // Set when the response of a new page of the window is in and before its document exists:
  // the level reaches the web process ahead of the answer that lets the page load, so the
  // page is laid out at its zoom from its first line (a game may measure its window once, as
  // it starts). The policy is left to decide as before. Set again as a page commits, for one
  // that comes back from the history without a response.
  connect_signal<gboolean(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType)>(
      web_view, "decide-policy",
      [store = store_, label = window.label()](WebKitWebView* view, WebKitPolicyDecision* decision,
                                               WebKitPolicyDecisionType type) -> gboolean {
        if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
        const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
        set_level_for(view, uri, *store, label);
        return FALSE;
      });
  connect_signal<void(WebKitWebView*, WebKitLoadEvent)>(
      web_view, "load-changed", [store = store_, label = window.label()](WebKitWebView* view, WebKitLoadEvent event) {
        if (event == WEBKIT_LOAD_COMMITTED) set_level_for(view, webkit_web_view_get_uri(view), *store, label);
      });

  // However the level changed (keys, wheel, the lines above), a web page's level is kept.
  connect_signal<void(WebKitWebView*, GParamSpec*)>(
      web_view, "notify::zoom-level", [store = store_, label = window.label()](WebKitWebView* view, GParamSpec*) {
        if (on_packaged_page(view)) return;
        level_changed(store, label, webkit_web_view_get_zoom_level(view));
      });
}

void ZoomLevelFacility::exiting(const AppHandle&) {
  if (!store_) return;
  write_file(*store_);  // a write still waiting in the pool may not run before the process ends
}

}  // namespace shell::zoom_level

#include "shell/facilities/zoom_level/zoom_level_facility.h"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "shell/app/app.h"
#include "shell/assets/page_origin.h"
#include "shell/core/blocking_pool.h"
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

// An address WebKit does not give counts as a packaged page's: the level that is never kept.
bool is_packaged_page(std::string_view address) { return address.empty() || has_page_scheme(address); }

bool on_packaged_page(WebKitWebView* web_view) {
  const char* uri = webkit_web_view_get_uri(web_view);
  return is_packaged_page(uri ? uri : "");
}

double kept_level(ZoomStore& store, const std::string& label) {
  std::lock_guard lock(store.mutex);
  const auto found = store.levels.find(label);
  return found == store.levels.end() ? 1.0 : found->second;
}

void set_level_for(WebKitWebView* web_view, std::string_view address, ZoomStore& store, const std::string& label) {
  webkit_web_view_set_zoom_level(web_view, is_packaged_page(address) ? kPackagedPageZoom : kept_level(store, label));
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
  WebViewEvents& events = window.events();

  // Set when the response of a new page of the window is in and before its document exists:
  // the level reaches the web process ahead of the answer that lets the page load, so the
  // page is laid out at its zoom from its first line (a game may measure its window once, as
  // it starts). Set again as a page commits, for one that comes back from the history without
  // a response.
  events.watch_responses([web_view, store = store_, label = window.label()](std::string_view address) {
    set_level_for(web_view, address, *store, label);
  });
  events.watch_loads([web_view, store = store_, label = window.label()](LoadStage stage, std::string_view address) {
    if (stage == LoadStage::Committed) set_level_for(web_view, address, *store, label);
  });
  // However the level changed (keys, wheel, the lines above), a web page's level is kept.
  events.watch_zoom_level([web_view, store = store_, label = window.label()](double level) {
    if (on_packaged_page(web_view)) return;
    level_changed(store, label, level);
  });
}

void ZoomLevelFacility::exiting(const AppHandle&) {
  if (!store_) return;
  write_file(*store_);  // a write still waiting in the pool may not run before the process ends
}

}  // namespace shell::zoom_level

#pragma once

#include <optional>
#include <string_view>

#include "shell/app/facility.h"
#include "shell/facilities/zoom_level/zoom_file.h"
#include "shell/storage/kept_file.h"

namespace shell::zoom_level {

using ZoomFile = storage::KeptFile<ZoomLevels>;

// Keeps each window's page zoom from one run to the next, in a small file of its own in the
// user's configuration folder for the application, beside the window state. A window's web
// pages open at its kept zoom; the packaged pages always at 1, and zooming them is not kept.
// The file is read once at set-up, strictly (anything wrong with it means 1 everywhere), and
// written whole, through a new file renamed over the old, when a level changes and at exit.
class ZoomLevelFacility final : public Facility {
 public:
  static constexpr std::string_view kFileName = ".zoom-level.json";

  std::string_view name() const override { return "zoom-level"; }
  Status setup(const AppHandle& app) override;
  void window_created(const AppHandle& app, const WindowHandle& window) override;
  void exiting(const AppHandle& app) override;

 private:
  std::optional<ZoomFile> file_;  // its copies are the windows' parts
};

}  // namespace shell::zoom_level

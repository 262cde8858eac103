#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/app/facility.h"
#include "shell/core/result.h"
#include "shell/facilities/window_state/aspects.h"
#include "shell/facilities/window_state/record_cache.h"

namespace shell::window_state {

// Remembers each window's geometry between runs in one JSON file in the user's configuration
// folder for the application: read while the application is built, applied to each window
// as it is created, kept current as the windows move, written when the application exits.
class WindowStateFacility final : public Facility {
 public:
  static constexpr std::string_view kDefaultFileName = ".window-state.json";

  explicit WindowStateFacility(WindowAspects aspects, std::string file_name = std::string(kDefaultFileName));

  std::string_view name() const override { return "window-state"; }
  Status setup(const AppHandle& app) override;
  void window_created(const AppHandle& app, const WindowHandle& window) override;
  void exiting(const AppHandle& app) override;

 private:
  Status save(const AppHandle& app);
  std::optional<std::filesystem::path> directory(const AppHandle& app) const;

  WindowAspects aspects_;
  std::string file_name_;
  std::shared_ptr<RecordCache> cache_;  // shared with the windows' event handlers
};

}  // namespace shell::window_state

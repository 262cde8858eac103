#pragma once

#include <string_view>

#include "shell/app/facility.h"
#include "shell/storage/settings.h"

namespace shell {

// Keeps the windows' sound, off or on, from one run to the next: the last choice made in any
// window (Ctrl+M) is the program's setting `kMuted`, and every window starts with it, before
// its first page has loaded. Kept through the settings facility, registered before this one;
// without it the sound is on at every start.
class SoundFacility final : public Facility {
 public:
  static constexpr storage::Setting<bool> kMuted = storage::flag("muted", false);

  std::string_view name() const override { return "sound"; }
  void window_created(const AppHandle& app, const WindowHandle& window) override;
};

}  // namespace shell

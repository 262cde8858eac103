#pragma once

#include <optional>
#include <string_view>

#include "shell/app/facility.h"
#include "shell/storage/settings.h"

namespace shell {

// The program's settings (storage/settings.h), read while the application is built and
// written after each change and at exit.
class SettingsFacility final : public Facility {
 public:
  std::string_view name() const override { return "settings"; }
  Status setup(const AppHandle& app) override;
  void exiting(const AppHandle& app) override;

  // From setup on.
  storage::Settings& settings() { return *settings_; }

 private:
  std::optional<storage::Settings> settings_;
};

}  // namespace shell

#include "shell/facilities/settings/settings_facility.h"

#include "shell/app/app.h"
#include "shell/storage/config_folder.h"

namespace shell {

Status SettingsFacility::setup(const AppHandle& app) {
  settings_ = storage::Settings::open(storage::config_folder(app.context().config->identity.identifier));
  return {};
}

void SettingsFacility::exiting(const AppHandle&) {
  if (settings_) (void)settings_->flush();  // nobody to tell at exit; the previous file stays
}

}  // namespace shell

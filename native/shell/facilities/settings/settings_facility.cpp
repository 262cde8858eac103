#include "shell/facilities/settings/settings_facility.h"

#include "shell/app/app.h"
#include "shell/storage/config_folder.h"
#include "shell/storage/whole_file.h"

namespace shell {

Status SettingsFacility::setup(const AppHandle& app) {
  const auto folder = storage::config_folder(app.context().config->identity.identifier);
  // Every file of the folder is replaced whole through a new one beside it; a copy cut off
  // while it saved left that new one behind.
  if (folder) storage::remove_abandoned_temporaries(*folder);
  settings_ = storage::Settings::open(folder);
  return {};
}

void SettingsFacility::exiting(const AppHandle&) {
  if (settings_) (void)settings_->flush();  // nobody to tell at exit; the previous file stays
}

}  // namespace shell

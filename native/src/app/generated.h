#pragma once

// Tables the build generates from native/config/ and src/.

#include "shell/access/access_tables.h"
#include "shell/assets/asset_table.h"
#include "shell/config/app_config.h"

namespace qiro::generated {

const shell::AppConfig& app_config();
const shell::AssetTable& packaged_pages();
const shell::AccessTables& access_tables();

}  // namespace qiro::generated

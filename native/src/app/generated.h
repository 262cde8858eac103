#pragma once

// Tables the build generates from native/config/ and src/.

#include "shell/config/access_tables.h"
#include "shell/config/app_config.h"
#include "shell/config/asset_table.h"

namespace qiro::generated {

const shell::AppConfig& app_config();
const shell::AssetTable& packaged_pages();
const shell::AccessTables& access_tables();

}  // namespace qiro::generated

#pragma once

// Tables the build generates from native/config/ and src/.

#include "access/access_tables.h"
#include "app/config.h"
#include "assets/asset_table.h"

namespace qiro::generated {

const shell::AppConfig& app_config();
const shell::AssetTable& packaged_pages();
const shell::AccessTables& access_tables();

}  // namespace qiro::generated

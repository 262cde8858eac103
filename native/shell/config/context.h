#pragma once

#include "shell/config/app_config.h"

namespace shell {

struct AssetTable;    // shell/assets/asset_table.h
struct AccessTables;  // shell/access/access_tables.h

// Everything fixed at build time that the application runs from. The program assembles it
// from its generated tables; it lives, read-only, for the whole process.
struct AppContext {
  const AppConfig* config = nullptr;
  const AssetTable* pages = nullptr;
  const AccessTables* access = nullptr;
};

}  // namespace shell

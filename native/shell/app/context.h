#pragma once

#include "access/access_tables.h"
#include "app/config.h"
#include "assets/asset_table.h"

namespace shell {

// Everything fixed at build time that the application runs from. The program assembles it
// from its generated tables; it lives, read-only, for the whole process.
struct AppContext {
  const AppConfig* config = nullptr;
  const AssetTable* pages = nullptr;
  const AccessTables* access = nullptr;
};

}  // namespace shell

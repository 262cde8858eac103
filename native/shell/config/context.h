#pragma once

#include <span>
#include <string>

#include "shell/config/access_tables.h"
#include "shell/config/app_config.h"
#include "shell/config/asset_table.h"

namespace shell {

// Everything fixed at build time that the application runs from. The program assembles it
// from its generated tables; it lives, read-only, for the whole process.
struct AppContext {
  const AppConfig* config = nullptr;
  const AssetTable* pages = nullptr;
  const AccessTables* access = nullptr;
  // Origins WebKit connects to while the packaged pages load and run (a window's first load
  // asks for them; the pages' answers carry `Link: <origin>; rel=preconnect`), so the page
  // they move to finds its connection open.
  std::span<const std::string> preconnect_origins;
};

}  // namespace shell

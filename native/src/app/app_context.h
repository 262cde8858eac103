#pragma once

#include "shell/config/context.h"

namespace qiro {

// The program's compiled-in configuration and packaged pages.
const shell::AppContext& app_context();

}  // namespace qiro

#pragma once

#include "app/context.h"

namespace qiro {

// The program's compiled-in configuration and packaged pages.
const shell::AppContext& app_context();

}  // namespace qiro

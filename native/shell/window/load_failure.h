#pragma once

#include <glib.h>

#include "shell/window/hooks.h"

namespace shell {

// What a load error of the web engine means: its GError's domain and code, as WebKit passes
// them on from the network stack (GIO, the resolver, TLS) or from itself.
LoadFailure load_failure_of(GQuark domain, int code);

}  // namespace shell

#pragma once

#include <string_view>
#include <vector>

#include "shell/page_calls/reply.h"

namespace qiro {

// The program's own commands, for the splash page:
//   site_url    the site's address as a JSON string, answered at once;
//   check_site  true or false from a reachability probe, answered from the pool for blocking
//               work; never an error. The first call takes the probe started at launch when
//               that found the site (site::first_check); every other answer is a fresh probe;
//   site_page   for {"address": text}: that address as a JSON string when it is one of the
//               site's own pages (what the window may show as the site), else null; at once.
// Names are matched exactly; any other name is not ours.
bool handle_page_command(shell::Invocation& invocation);

// The probe behind check_site: whether the site can be reached now the way the web view
// reaches it, straight or through the proxy it uses (the web context's own, else the desktop's).
// Blocks; never on the main thread.
bool probe_site();

// The names of the commands above.
std::vector<std::string_view> page_command_names();

}  // namespace qiro

#include "src/app/app_context.h"

#include <string>
#include <vector>

#include "src/app/generated.h"
#include "src/site/site_url.h"

namespace qiro {
namespace {

// The splash page moves to the site: WebKit opens the site's connection while the splash runs.
std::vector<std::string> site_origin() {
  const auto origin = site::SITE_URL->origin();
  if (origin.is_opaque()) return {};
  return {std::string(origin.serialization())};
}

}  // namespace

const shell::AppContext& app_context() {
  static const std::vector<std::string> preconnect = site_origin();
  static const shell::AppContext context{&generated::app_config(), &generated::packaged_pages(),
                                         &generated::access_tables(), preconnect};
  return context;
}

}  // namespace qiro

#pragma once

#include <string_view>

namespace qiro::site {

// The text of the build-time setting QIRO_SITE_URL, exactly as it was given to the build.
extern const std::string_view kSiteUrlText;

}  // namespace qiro::site

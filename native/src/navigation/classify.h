#pragma once

#include "url/url.h"

namespace qiro::navigation {

enum class NavigationVerdict {
  Internal,  // one of the packaged pages
  Site,      // a page of the site's own origin, outside its "/api/" path
  External,  // for the desktop's default handler: other web pages (the site's "/api/" too), mail, telephone
  Blocked,   // anything else, the packaged pages' http(s) host name included
};

// Where `target` belongs when the program shows `site`. Pure and re-entrant; the only values
// it builds are the two origins it compares.
NavigationVerdict classify(const url::Url& target, const url::Url& site);

}  // namespace qiro::navigation

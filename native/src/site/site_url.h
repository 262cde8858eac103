#pragma once

#include "url/url.h"

namespace qiro::site {

// The site the program shows, parsed from the build-time setting QIRO_SITE_URL on first use,
// from whichever thread comes first (the others wait for it). An address that does not parse
// is a fatal stop: "QIRO_SITE_URL — некорректный адрес: " and the parser's name for the failure.
class LazySiteUrl {
 public:
  const url::Url& get() const;
  const url::Url& operator*() const { return get(); }
  const url::Url* operator->() const { return &get(); }
};

inline constexpr LazySiteUrl SITE_URL;

// The record for `text`, or the fatal stop above.
url::Url parse_site_url_or_stop(std::string_view text);

}  // namespace qiro::site

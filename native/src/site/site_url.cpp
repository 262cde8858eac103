/*
 * Parses the built-in site address on first use, keeps the result for the whole process and
 * reports a fatal error when it doesn't parse.
 */
#include "src/site/site_url.h"

#include <string>

#include "shell/core/fatal.h"
#include "src/site/site_address.h"

namespace qiro::site {

url::Url parse_site_url_or_stop(std::string_view text) {
  auto parsed = url::parse(text);
  if (!parsed) shell::fatal("QIRO_SITE_URL — некорректный адрес: " + std::string(url::name(parsed.error())));
  return std::move(parsed).value();
}

const url::Url& LazySiteUrl::get() const {
  // Initialised once even when several threads arrive together.
  static const url::Url site = parse_site_url_or_stop(kSiteUrlText);
  return site;
}

}  // namespace qiro::site

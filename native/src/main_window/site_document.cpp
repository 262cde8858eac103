/*
 * Tells whether a committed document belongs to the site and stores the result in the flag that
 * permission_hook reads.
 */
#include "src/main_window/site_document.h"

#include "src/site/site_url.h"

namespace qiro {

bool on_site_origin(std::string_view address, const url::Url& site) {
  const auto document = url::parse(address);
  // An address that does not parse counts as off the site.
  return document && document->origin() == site.origin();
}

std::function<void(const shell::WindowHandle&, std::string_view)> committed_document_hook(OnSite on_site) {
  return [on_site = std::move(on_site)](const shell::WindowHandle&, std::string_view address) {
    on_site->store(on_site_origin(address, *site::SITE_URL), std::memory_order_relaxed);
  };
}

}  // namespace qiro

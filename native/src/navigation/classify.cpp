#include "src/navigation/classify.h"

#include "shell/assets/page_origin.h"

namespace qiro::navigation {
namespace {

bool is_web(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

// The packaged pages' host name over http(s), with or without the trailing dot of a fully
// qualified name. The shell serves nothing there: the resolver sends every *.localhost name to
// loopback, so such an address reaches whatever listens on this machine.
bool is_page_http_host(std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);
  return host == shell::kPageHttpHost;
}

// The site's API is for its pages' scripts, not for the window: a page there opens outside.
bool under_api(std::string_view path) { return path.size() >= 5 && path.starts_with("/api/"); }

}  // namespace

NavigationVerdict classify(const url::Url& target, const url::Url& site) {
  const auto scheme = target.scheme();
  if (scheme == shell::kPageScheme) return NavigationVerdict::Internal;
  if (is_web(scheme) && is_page_http_host(target.hostname())) return NavigationVerdict::Blocked;
  if (target.origin() == site.origin() && !under_api(target.path_serialized())) return NavigationVerdict::Site;
  if (is_web(scheme) || scheme == "mailto" || scheme == "tel") return NavigationVerdict::External;
  return NavigationVerdict::Blocked;
}

}  // namespace qiro::navigation

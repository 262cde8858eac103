// The navigation verdict for arbitrary targets, against the default site and a loopback one.
// Never a crash, and never a verdict that contradicts what the verdicts mean: packaged pages
// are Internal and only they are; their host name over http(s) is Blocked; Site only for the
// site's own origin; External only for the web, mail and telephone; and the verdict of a
// target is the verdict of its href parsed again.

#include "src/navigation/classify.h"

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "url/url.h"

namespace {

using qiro::navigation::NavigationVerdict;
using qiro_fuzz::check;

const url::Url& site(bool loopback) {
  static const url::Url default_site = *url::parse("https://gemlot.ru");
  static const url::Url loopback_site = *url::parse("http://127.0.0.1:47811");
  return loopback ? loopback_site : default_site;
}

bool is_web(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

void check_verdict(const url::Url& target, const url::Url& site_url) {
  const auto verdict = qiro::navigation::classify(target, site_url);
  const auto& href = target.href();
  const auto scheme = target.scheme();
  check((scheme == "qiro") == (verdict == NavigationVerdict::Internal), "Internal exactly for the packaged pages", href,
        site_url.href());
  const auto host = target.hostname();
  if (is_web(scheme) && (host == "qiro.localhost" || host == "qiro.localhost."))
    check(verdict == NavigationVerdict::Blocked, "the packaged pages' http(s) host is Blocked", href, site_url.href());
  if (verdict == NavigationVerdict::Site)
    check(target.origin() == site_url.origin(), "Site only for the site's origin", href, site_url.href());
  if (verdict == NavigationVerdict::External)
    check(is_web(scheme) || scheme == "mailto" || scheme == "tel", "External only for web, mail and telephone", href);

  const auto again = url::parse(href);
  check(again.has_value(), "href parses again", href);
  check(qiro::navigation::classify(*again, site_url) == verdict, "the same verdict for the reparsed target", href,
        site_url.href());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto target = url::parse(qiro_fuzz::as_text(data, size));
  if (!target) return 0;
  check_verdict(*target, site(false));
  check_verdict(*target, site(true));
  return 0;
}

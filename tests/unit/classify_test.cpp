/*
 * Checks where a navigation may go, by running classify on a target address and the site's address
 * and comparing the verdict. Both are parsed first, so the rules see normalized addresses. The
 * cases cover the four verdicts: packaged pages are Internal, the site's own origin is Site, other
 * web, mail and phone addresses are External, and the rest is Blocked.
 */
#include "src/navigation/classify.h"

#include <gtest/gtest.h>

namespace {

using qiro::navigation::classify;
using qiro::navigation::NavigationVerdict;
using V = NavigationVerdict;

struct Case {
  const char* target;
  NavigationVerdict verdict;
  // A case that leaves this out is judged against the public site; the loopback cases at the end
  // give their own.
  const char* site = "https://gemlot.ru";
};

class Classify : public testing::TestWithParam<Case> {};

TEST_P(Classify, Verdict) {
  const auto target = url::parse(GetParam().target);
  const auto site = url::parse(GetParam().site);
  // Both results are dereferenced next, so an address in the table that does not parse must end
  // the case here.
  ASSERT_TRUE(target && site) << GetParam().target;
  EXPECT_EQ(classify(*target, *site), GetParam().verdict) << GetParam().target << " against " << GetParam().site;
}

// The API rule looks for "/api/" at the start of the path as written: "/api", "/apix/x" and
// "/%61pi/x" stay with the site, while "/api/games" goes outside. An origin includes the port, but
// parsing drops a default one, so ":443" is still the site and ":8443" is not. A blob address is
// judged by the origin inside it, so its path does not matter, and a foreign one is Blocked, not
// External. The packaged pages' host name is refused even when the site itself is given as that
// host.
INSTANTIATE_TEST_SUITE_P(
    Cases, Classify,
    testing::Values(
        // Packaged pages, whatever the rest of the address.
        Case{"qiro://localhost/index.html", V::Internal}, Case{"qiro://elsewhere:99/deep/page?x#y", V::Internal},
        Case{"qiro:opaque", V::Internal},
        // Their host name over http(s) is only a loopback address: whatever listens there.
        Case{"http://qiro.localhost/", V::Blocked}, Case{"https://qiro.localhost:8443/a/b?c", V::Blocked},
        Case{"http://QIRO.LOCALHOST:47811/", V::Blocked}, Case{"http://qiro.localhost.:5432/", V::Blocked},
        Case{"ftp://qiro.localhost/", V::Blocked}, Case{"http://qiro.localhost/", V::Blocked, "http://qiro.localhost"},
        Case{"http://a.qiro.localhost/", V::External}, Case{"http://qiro.localhost.evil.example/", V::External},
        // The site's own origin.
        Case{"https://gemlot.ru/", V::Site}, Case{"https://gemlot.ru/lobby?room=42#chat", V::Site},
        Case{"https://gemlot.ru:443/games", V::Site}, Case{"https://GEMLOT.RU/games", V::Site},
        Case{"https://gemlot.ru/api", V::Site}, Case{"https://gemlot.ru/apix/x", V::Site},
        Case{"https://gemlot.ru/api?key=1", V::Site}, Case{"https://gemlot.ru/%61pi/x", V::Site},
        // The site's API and every other web page go to the desktop.
        Case{"https://gemlot.ru/api/", V::External}, Case{"https://gemlot.ru/api/games?x=1", V::External},
        Case{"http://gemlot.ru/", V::External}, Case{"https://play.gemlot.ru/", V::External},
        Case{"https://gemlot.ru:8443/", V::External}, Case{"https://example.com/page", V::External},
        Case{"mailto:player@example.com?subject=Hi&body=Text", V::External}, Case{"tel:+7-900-000-00-00", V::External},
        // Everything else is refused.
        Case{"ftp://gemlot.ru/", V::Blocked}, Case{"ws://gemlot.ru/socket", V::Blocked},
        Case{"wss://gemlot.ru/socket", V::Blocked}, Case{"file:///etc/passwd", V::Blocked},
        Case{"data:text/html,<p>x</p>", V::Blocked}, Case{"about:blank", V::Blocked}, Case{"about:srcdoc", V::Blocked},
        Case{"javascript:alert(1)", V::Blocked}, Case{"blob:https://gemlot.ru/0f4e-11aa", V::Site},
        Case{"blob:https://example.com/0f4e-11aa", V::Blocked}, Case{"blob:not a url", V::Blocked},
        Case{"blob:https://gemlot.ru/api/x", V::Site},
        // A loopback site, as the test build has it.
        Case{"http://127.0.0.1:47811/lobby", V::Site, "http://127.0.0.1:47811"},
        Case{"http://127.0.0.1:47811/api/x", V::External, "http://127.0.0.1:47811"},
        Case{"http://localhost:47811/", V::External, "http://127.0.0.1:47811"},
        Case{"http://127.0.0.1/", V::External, "http://127.0.0.1:47811"},
        Case{"http://[::1]:47811/", V::Site, "http://[::1]:47811"}));

}  // namespace

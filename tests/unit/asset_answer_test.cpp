// The packaged-page answers of the real program, as its build compiled them in.

#include "shell/assets/asset_answer.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/config/asset_table.h"
#include "src/app/app_context.h"
#include "src/site/site_url.h"

namespace {

// Splits a policy at its semicolons into a set, so that policies compare equal whatever the order
// of their directives. A directive given twice counts once.
std::set<std::string> directives_of(const std::string& policy) {
  std::set<std::string> directives;
  std::stringstream in(policy);
  std::string directive;
  while (std::getline(in, directive, ';')) {
    // In "default-src 'self'; img-src 'self'" the second piece starts with the space after the
    // semicolon, which is removed here so that it equals the text the test expects.
    directive.erase(0, directive.find_first_not_of(' '));
    directives.insert(directive);
  }
  return directives;
}

TEST(PackagedPages, IndexCarriesTheThreeDirectives) {
  const auto& context = qiro::app_context();
  const auto answer = shell::answer_asset_request(context, "/index.html");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->media_type, "text/html");
  ASSERT_TRUE(answer->content_security_policy);
  // Exactly one hash is expected, and the test stops otherwise, because the next line reads
  // element 0.
  ASSERT_EQ(context.pages->global_script_hashes.size(), 1u);
  const std::string script_src = "script-src 'self' " + std::string(context.pages->global_script_hashes[0]);
  EXPECT_EQ(directives_of(*answer->content_security_policy),
            (std::set<std::string>{"default-src 'self'", "img-src 'self' data:", script_src}));
}

// The policy and the preconnect link belong to answers that carry a page; a stylesheet or a script
// is loaded by a page that already has them.
TEST(PackagedPages, StylesheetAndScriptCarryNoPolicyAndNoLink) {
  for (const char* path : {"/splash.css", "/splash.js"}) {
    const auto answer = shell::answer_asset_request(qiro::app_context(), path);
    ASSERT_TRUE(answer) << path;
    EXPECT_FALSE(answer->content_security_policy) << path;
    EXPECT_FALSE(answer->link) << path;
  }
}

TEST(PackagedPages, PagesHaveTheSitesConnectionOpenedAhead) {
  // A serialized origin is the scheme, the host and a port other than the scheme's default, with
  // no path or trailing slash, which is the form expected between the angle brackets.
  const std::string origin(qiro::site::SITE_URL->origin().serialization());
  for (const char* path : {"/index.html", "/", "/lobby"}) {
    const auto answer = shell::answer_asset_request(qiro::app_context(), path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->link, "<" + origin + ">; rel=preconnect") << path;
  }

  // Each origin of the context, in order; none without origins.
  const std::vector<std::string> origins{"https://a.example", "http://127.0.0.1:8080"};
  // A copy is changed, so the program's own context keeps its origins for the other tests.
  shell::AppContext context = qiro::app_context();
  context.preconnect_origins = origins;
  EXPECT_EQ(shell::answer_asset_request(context, "/")->link,
            "<https://a.example>; rel=preconnect, <http://127.0.0.1:8080>; rel=preconnect");
  // Without origins the link is absent altogether, not an empty string, so no empty header value
  // can come of it.
  context.preconnect_origins = {};
  EXPECT_FALSE(shell::answer_asset_request(context, "/")->link);
}

TEST(PackagedPages, BodiesDecompressToThePagesAsWritten) {
  const auto index = shell::answer_asset_request(qiro::app_context(), "/");
  ASSERT_TRUE(index);
  // Searching backwards from position 0 can match at the start alone, which makes this a "starts
  // with" test: a doctype further on in the page would not satisfy it.
  EXPECT_EQ(index->body.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(index->body.find("Подключение к серверу…"), std::string::npos);
  EXPECT_NE(index->body.find("<script src=\"splash.js\" defer></script>"), std::string::npos);

  const auto script = shell::answer_asset_request(qiro::app_context(), "/splash.js");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->media_type, "text/javascript");
  EXPECT_NE(script->body.find("const TEXTS"), std::string::npos);
}

// An unknown path is answered with the splash page even if it looks like an image, and the policy
// must come along, since what is served is still a page.
TEST(PackagedPages, UnknownPathsGetTheIndexPageWithItsPolicy) {
  for (const char* path : {"/lobby", "/games/chess.png"}) {
    const auto answer = shell::answer_asset_request(qiro::app_context(), path);
    ASSERT_TRUE(answer) << path;
    EXPECT_NE(answer->body.find("class=\"splash\""), std::string::npos) << path;
    EXPECT_TRUE(answer->content_security_policy) << path;
  }
}

}  // namespace

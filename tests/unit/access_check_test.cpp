// The access rules as compiled into the program, and the check algorithm on small tables.

#include "shell/access/access_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/access/glob.h"
#include "shell/page_calls/core_commands/core_commands.h"
#include "shell/page_calls/dispatch.h"
#include "src/app/generated.h"

namespace {

using shell::CallContext;
using shell::Route;

struct RuleCase {
  const char* name;
  CallContext context;
  std::string_view command;
  std::string_view window;
  Route route;
};

// The suite takes its answers from the tables generated into the program, so a change to the
// shipped access configuration can fail cases here without a change to the check itself.
class ProgramRules : public testing::TestWithParam<RuleCase> {};

TEST_P(ProgramRules, RouteEveryCall) {
  const auto& c = GetParam();
  // The window label is passed twice, as the window's and as the web view's, so these cases cannot
  // tell which of the two a grant matched. The address follows from the context: a Local caller
  // gets the packaged index page, a Remote one a page of the site.
  const shell::CallerInfo caller{
      c.command, c.window, c.window, c.context,
      c.context == CallContext::Local ? "qiro://localhost/index.html" : "https://gemlot.ru/"};
  EXPECT_EQ(shell::route_call(qiro::generated::access_tables(), caller), c.route);
}

// Routing does not look up whether a plain command exists: "nope" from a local page is a
// ProgramCommand just like "check_site", and so is "site_url" from the window "other". A name with
// the plugin prefix needs a grant for its window, so "plugin:window|title" is a CoreCommand from
// "main" but Refused from "other" and from "main2". From a Remote page both kinds are Refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramRules,
    testing::Values(
        RuleCase{"LocalMainOwnCommand", CallContext::Local, "check_site", "main", Route::ProgramCommand},
        RuleCase{"LocalMainUnknownPlainCommand", CallContext::Local, "nope", "main", Route::ProgramCommand},
        RuleCase{"LocalMainCoreQuery", CallContext::Local, "plugin:window|title", "main", Route::CoreCommand},
        RuleCase{"LocalMainCoreAppQuery", CallContext::Local, "plugin:app|version", "main", Route::CoreCommand},
        RuleCase{"LocalMainWindowChange", CallContext::Local, "plugin:window|set_title", "main", Route::Refused},
        RuleCase{"LocalMainOpener", CallContext::Local, "plugin:opener|open_url", "main", Route::Refused},
        RuleCase{"LocalMainWindowState", CallContext::Local, "plugin:window-state|save_window_state", "main",
                 Route::Refused},
        RuleCase{"LocalOtherWindowOwnCommand", CallContext::Local, "site_url", "other", Route::ProgramCommand},
        RuleCase{"LocalOtherWindowCore", CallContext::Local, "plugin:window|title", "other", Route::Refused},
        RuleCase{"LocalMainWindowLabelIsExact", CallContext::Local, "plugin:window|title", "main2", Route::Refused},
        RuleCase{"RemoteOwnCommand", CallContext::Remote, "check_site", "main", Route::Refused},
        RuleCase{"RemoteUnknownPlain", CallContext::Remote, "nope", "main", Route::Refused},
        RuleCase{"RemoteCore", CallContext::Remote, "plugin:app|version", "main", Route::Refused},
        RuleCase{"CaseMatters", CallContext::Local, "plugin:Window|title", "main", Route::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramRules, NoGrantReachesBeyondTheMainWindowsPackagedPages) {
  const auto& tables = qiro::generated::access_tables();
  // This flag goes with the cases above in which a plain command from a local page is routed
  // without an entry in the table. If it turned true, those expectations would have to be looked
  // at again.
  EXPECT_FALSE(tables.own_commands_have_rules);
  EXPECT_TRUE(tables.denied.empty());
  // An empty table would let the loop below pass without checking anything, so the test stops here
  // in that case.
  ASSERT_FALSE(tables.allowed.empty());
  for (const auto& entry : tables.allowed) {
    EXPECT_TRUE(entry.command.starts_with(shell::kCorePrefix)) << entry.command;
    for (const auto& grant : entry.grants) {
      EXPECT_EQ(grant.context, CallContext::Local) << entry.command;
      // The labels are copied into a vector so that the whole list is compared, length included:
      // {"main"} passes, while {"*"} or {"main", "other"} fails even though both would admit the
      // main window.
      EXPECT_EQ(std::vector<std::string_view>(grant.windows.begin(), grant.windows.end()),
                std::vector<std::string_view>{"main"})
          << entry.command;
      // A grant applies when either its window patterns or its web-view patterns match, so a
      // web-view pattern here could admit a call from a window other than "main" in spite of the
      // check above.
      EXPECT_TRUE(grant.webviews.empty()) << entry.command;
      EXPECT_FALSE(grant.scope) << entry.command;
    }
  }
}

// A table of our own exercises what the program's tables leave out: denied entries, remote
// grants, web-view patterns and wildcards.
constexpr std::string_view kAnyWindow[] = {"*"};
constexpr std::string_view kMainOnly[] = {"main"};
// The question mark stands for exactly one character: "panel-1" matches, "panel-12" does not.
constexpr std::string_view kPanelViews[] = {"panel-?"};
constexpr shell::Grant kRemoteGrant[] = {{CallContext::Remote, "https://*.gemlot.ru/*", kAnyWindow, {}, std::nullopt}};
// The labels are alternatives: window "main" is enough with web view "x", and web view "panel-1"
// is enough in window "other". A local grant has no address to match, so its pattern stays empty.
constexpr shell::Grant kLocalByView[] = {{CallContext::Local, "", kMainOnly, kPanelViews, std::nullopt}};
// This entry lists no window and no web view and still refuses the call from window "w": a denied
// entry works without label patterns, whereas an allowed one needs a label to match.
constexpr shell::Grant kDenyRemote[] = {{CallContext::Remote, "https://evil.gemlot.ru/*", {}, {}, std::nullopt}};
constexpr shell::CommandGrants kAllowed[] = {{"plugin:app|name", kRemoteGrant}, {"plugin:window|title", kLocalByView}};
constexpr shell::CommandGrants kDenied[] = {{"plugin:app|name", kDenyRemote}};
constexpr shell::AccessTables kTables{kAllowed, kDenied, false};

// Unlike RuleCase, this one sets the web view and the address separately, so that a case can let
// one of them match and the other not.
struct CheckCase {
  const char* name;
  std::string_view command;
  std::string_view window;
  std::string_view webview;
  CallContext context;
  std::string_view url;
  bool allowed;
};

class AccessCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(AccessCheck, Grants) {
  const auto& c = GetParam();
  // The result is the list of grants that apply, and an empty list means the call is refused. A
  // denied call also comes back as an empty list, so the caller need not consult the denied table
  // again.
  const auto grants = shell::matching_grants(kTables, {c.command, c.window, c.webview, c.context, c.url});
  EXPECT_EQ(!grants.empty(), c.allowed);
}

// The refusals differ from a permitted call in one respect where possible. In
// LocalGrantNeverRemote both labels are "main", which would satisfy the local grant, and the
// Remote context alone rules it out; in RemoteGrantNeverLocal the address fits and the Local
// context rules it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessCheck,
    testing::Values(
        CheckCase{"RemoteGrantMatchesAddress", "plugin:app|name", "w", "w", CallContext::Remote,
                  "https://play.gemlot.ru/lobby", true},
        CheckCase{"RemoteGrantOtherAddress", "plugin:app|name", "w", "w", CallContext::Remote, "https://gemlot.ru/",
                  false},
        CheckCase{"RemoteGrantNeverLocal", "plugin:app|name", "w", "w", CallContext::Local, "https://play.gemlot.ru/x",
                  false},
        CheckCase{"DeniedWinsWithoutLabels", "plugin:app|name", "w", "w", CallContext::Remote,
                  "https://evil.gemlot.ru/x", false},
        CheckCase{"WebviewPatternSuffices", "plugin:window|title", "other", "panel-1", CallContext::Local, "", true},
        CheckCase{"WindowPatternSuffices", "plugin:window|title", "main", "x", CallContext::Local, "", true},
        CheckCase{"NeitherLabelMatches", "plugin:window|title", "other", "panel-12", CallContext::Local, "", false},
        CheckCase{"LocalGrantNeverRemote", "plugin:window|title", "main", "main", CallContext::Remote, "qiro://x/",
                  false},
        CheckCase{"UnlistedCommand", "plugin:window|theme", "main", "main", CallContext::Local, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct GlobCase {
  std::string_view pattern;
  std::string_view text;
  bool matches;
};

class Glob : public testing::TestWithParam<GlobCase> {};

TEST_P(Glob, Matches) {
  EXPECT_EQ(shell::glob_match(GetParam().pattern, GetParam().text), GetParam().matches)
      << GetParam().pattern << " ~ " << GetParam().text;
}

// A pattern must cover the whole text: "m*n" takes "mn", with the star empty, but not "mxn!". Both
// "!" and "^" negate a bracket set, a bracket that is never closed is an ordinary character, and a
// backslash makes the next character literal. The pattern with five stars finds no "b" in a long
// run of "a", which a matcher that retries every split of the text would answer very slowly. A
// star also crosses dots: "a.b" is taken by one star in the last case.
INSTANTIATE_TEST_SUITE_P(
    Cases, Glob,
    testing::Values(GlobCase{"main", "main", true}, GlobCase{"main", "main2", false}, GlobCase{"main", "mai", false},
                    GlobCase{"*", "", true}, GlobCase{"*", "anything", true}, GlobCase{"ma*", "main", true},
                    GlobCase{"*in", "main", true}, GlobCase{"m*n", "mn", true}, GlobCase{"m*n", "mxn!", false},
                    GlobCase{"?ain", "main", true}, GlobCase{"?ain", "ain", false}, GlobCase{"[mn]ain", "nain", true},
                    GlobCase{"[!m]ain", "main", false}, GlobCase{"[^m]ain", "rain", true},
                    GlobCase{"w[0-9]", "w7", true}, GlobCase{"w[0-9]", "wx", false}, GlobCase{"\\*", "*", true},
                    GlobCase{"\\*", "x", false}, GlobCase{"[main", "[main", true},
                    GlobCase{"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
                    GlobCase{"https://*.gemlot.ru/*", "https://a.b.gemlot.ru/x?y", true}));

TEST(RefusalMessages, NameTheCommandAsSent) {
  EXPECT_EQ(shell::not_allowed_message("check_site"), "Command check_site not allowed by ACL");
  EXPECT_EQ(shell::not_allowed_message("plugin:window|set_title"),
            "Command plugin:window|set_title not allowed by ACL");
  // The capital letter survives, since the name is put into the message without any change of
  // case. An empty name leaves two spaces in a row in the message below.
  EXPECT_EQ(shell::not_found_message("Site_url"), "Command Site_url not found");
  EXPECT_EQ(shell::not_found_message(""), "Command  not found");
}

// What the isolated side reads back from a refusal's JSON text: the name exactly as sent.
TEST(RefusalMessages, TravelAsJsonTextQuotingTheNameAsSent) {
  using shell::Refusal;
  // Both texts are JSON: name_json is the name as it arrived, with its quotes if it was a string,
  // and refusal_json is the message as one JSON string.
  struct Case {
    Refusal why;
    const char* name_json;
    const char* refusal_json;
  };
  for (const auto& c : {Case{Refusal::NotAllowed, R"("check_site")", R"("Command check_site not allowed by ACL")"},
                        Case{Refusal::NotFound, R"("site_url\u0000")", R"("Command site_url\u0000 not found")"},
                        Case{Refusal::NotFound, R"("\ud800\"q\"")", R"("Command \ud800\"q\" not found")"},
                        Case{Refusal::NotAllowed, R"("")", R"("Command  not allowed by ACL")"},
                        Case{Refusal::NotAllowed, "42", R"("Command 42 not allowed by ACL")"},
                        Case{Refusal::NotAllowed, R"({"a":"b\n"})", R"("Command {\"a\":\"b\\n\"} not allowed by ACL")"},
                        Case{Refusal::NotFound, "", R"("Command undefined not found")"},
                        // Not a well-formed literal: quoted as a whole.
                        Case{Refusal::NotFound, R"("a"b")", R"("Command \"a\"b\" not found")"},
                        Case{Refusal::NotFound, R"("a\")", R"("Command \"a\\\" not found")"},
                        Case{Refusal::NotFound, R"("\u12")", R"("Command \"\\u12\" not found")"}})
    EXPECT_EQ(shell::refusal_json(c.why, c.name_json), c.refusal_json) << c.name_json;
}

// Each core command the shell offers can be reached from the splash page: its name is granted,
// spelled as the shell spells it. The grants name more (menus, trays, events...), which the
// shell does not offer and answers as not found.
TEST(ProgramRules, EveryCoreCommandOfTheShellIsGranted) {
  const auto& tables = qiro::generated::access_tables();
  const auto offered = shell::core_command_names();
  // With no names offered the loop would pass without looking anything up.
  ASSERT_FALSE(offered.empty());
  for (const auto name : offered) EXPECT_NE(tables.find_allowed(name), nullptr) << name;
}

}  // namespace

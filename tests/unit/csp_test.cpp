/*
 * Runs compose_policy over a table of policies and compares the whole text it returns, so the
 * order and spacing of directives count as much as their content. Without hashes a policy is just
 * tidied; with them its script-src, added at the end when there was none, gains 'self' unless it
 * is there already, then the hashes in the order given. A row becomes a test of its own, named by
 * the row.
 */
#include "shell/assets/csp.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using shell::compose_policy;

constexpr std::array<std::string_view, 1> kOneHash{"'sha256-AAA='"};
constexpr std::array<std::string_view, 2> kTwoHashes{"'sha256-AAA='", "'sha256-BBB='"};

// The views and the span own nothing, so what a row points at must outlive the tests, as the
// literals and the constexpr arrays above do.
struct Case {
  const char* name;
  std::string_view configured;
  std::span<const std::string_view> script_hashes;
  std::string_view expected;
};

class ComposePolicy : public testing::TestWithParam<Case> {};

TEST_P(ComposePolicy, Composes) {
  const auto& c = GetParam();
  EXPECT_EQ(compose_policy(c.configured, c.script_hashes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposePolicy,
    testing::Values(Case{"NoAdditionsKeepsPolicy",
                         "default-src 'self'; img-src 'self' data:",
                         {},
                         "default-src 'self'; img-src 'self' data:"},
                    Case{"HashAddsScriptSrcWithSelf", "default-src 'self'; img-src 'self' data:", kOneHash,
                         "default-src 'self'; img-src 'self' data:; script-src 'self' 'sha256-AAA='"},
                    Case{"ExistingScriptSrcGainsSelfThenHashes", "script-src https://cdn.example", kTwoHashes,
                         "script-src https://cdn.example 'self' 'sha256-AAA=' 'sha256-BBB='"},
                    Case{"SelfIsNotRepeated", "script-src 'self'", kOneHash, "script-src 'self' 'sha256-AAA='"},
                    Case{"BlanksAndEmptyDirectivesAreTidied",
                         "  default-src   'self' ;; img-src\t data:  ;",
                         {},
                         "default-src 'self'; img-src data:"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

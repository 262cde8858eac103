#include "shell/assets/csp.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using shell::compose_policy;
using shell::PolicyAdditions;

constexpr std::array<std::string_view, 1> kOneHash{"'sha256-AAA='"};
constexpr std::array<std::string_view, 2> kTwoHashes{"'sha256-AAA='", "'sha256-BBB='"};
constexpr std::array<std::string_view, 1> kNonce{"'nonce-42'"};

struct Case {
  const char* name;
  std::string_view configured;
  PolicyAdditions additions;
  std::string_view expected;
};

class ComposePolicy : public testing::TestWithParam<Case> {};

TEST_P(ComposePolicy, Composes) {
  const auto& c = GetParam();
  EXPECT_EQ(compose_policy(c.configured, c.additions), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposePolicy,
    testing::Values(Case{"NoAdditionsKeepsPolicy",
                         "default-src 'self'; img-src 'self' data:",
                         {},
                         "default-src 'self'; img-src 'self' data:"},
                    Case{"HashAddsScriptSrcWithSelf",
                         "default-src 'self'; img-src 'self' data:",
                         {{}, kOneHash},
                         "default-src 'self'; img-src 'self' data:; script-src 'self' 'sha256-AAA='"},
                    Case{"ExistingScriptSrcGainsSelfThenHashes",
                         "script-src https://cdn.example",
                         {{}, kTwoHashes},
                         "script-src https://cdn.example 'self' 'sha256-AAA=' 'sha256-BBB='"},
                    Case{"SelfIsNotRepeated", "script-src 'self'", {{}, kOneHash}, "script-src 'self' 'sha256-AAA='"},
                    Case{"NoncesComeBeforeHashes",
                         "default-src 'none'",
                         {kNonce, kOneHash},
                         "default-src 'none'; script-src 'self' 'nonce-42' 'sha256-AAA='"},
                    Case{"StylesGoToStyleSrc",
                         "default-src 'self'",
                         {{}, {}, {}, kOneHash},
                         "default-src 'self'; style-src 'self' 'sha256-AAA='"},
                    Case{"BlanksAndEmptyDirectivesAreTidied",
                         "  default-src   'self' ;; img-src\t data:  ;",
                         {},
                         "default-src 'self'; img-src data:"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// What the bridge's isolated side reports, and which callers count as local.

#include "shell/page_calls/page_call.h"

#include <gtest/gtest.h>

#include "shell/core/gobject_ref.h"

namespace {

using shell::GRef;

// The message as the native side receives it: a value in a script context.
class DecodePageCall : public testing::Test {
 protected:
  std::optional<shell::PageCall> decode(const char* script) {
    auto value = GRef<JSCValue>::adopt(jsc_context_evaluate(context(), script, -1));
    return shell::decode_page_call(value.get());
  }

 private:
  // One for the whole run, never destroyed: JavaScriptCore's teardown calls back into the
  // C++ runtime's shared pointers, where the sanitizer build sees our instrumented copy of
  // them meet the library's objects and reports a type mismatch that is none.
  static JSCContext* context() {
    static JSCContext* const instance = jsc_context_new();
    return instance;
  }
};

TEST_F(DecodePageCall, ReadsTheIsolatedSidesMessageLeavingTheArgumentsAsText) {
  const auto call = decode(R"(({url: "qiro://localhost/index.html", ancestors: [], cmd: "site_url",
                               args: '{"a":[1,2]}'}))");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->document_url, "qiro://localhost/index.html");
  EXPECT_TRUE(call->ancestor_origins.empty());
  EXPECT_EQ(call->command, "site_url");
  EXPECT_EQ(call->args_json, R"({"a":[1,2]})");

  const auto without_args = decode(R"(({url: "https://x/", ancestors: ["https://y"], cmd: "c"}))");
  ASSERT_TRUE(without_args);
  EXPECT_EQ(without_args->args_json, "null");
  EXPECT_EQ(without_args->ancestor_origins, std::vector<std::string>{"https://y"});
}

TEST_F(DecodePageCall, KeepsTextsWholeAcrossNulCharacters) {
  const auto call = decode(R"(({url: "qiro://localhost/", ancestors: ["a\u0000b"], cmd: "site_url\u0000x"}))");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->command, std::string("site_url\0x", 10));
  EXPECT_EQ(call->ancestor_origins, std::vector<std::string>{std::string("a\0b", 3)});
}

TEST_F(DecodePageCall, RefusesEveryOtherShape) {
  for (const char* script : {"undefined", "null", "'text'", "42", "[]", R"(({ancestors: [], cmd: "c"}))",
                             R"(({url: "qiro://localhost/", cmd: "c"}))",
                             R"(({url: "qiro://localhost/", ancestors: [], cmd: 42}))",
                             R"(({url: 7, ancestors: [], cmd: "c"}))",
                             R"(({url: "qiro://localhost/", ancestors: "qiro://localhost", cmd: "c"}))",
                             R"(({url: "qiro://localhost/", ancestors: [null], cmd: "c"}))",
                             R"(({url: "qiro://localhost/", ancestors: [], cmd: "c", args: {a: 1}}))",
                             R"(({url: "qiro://localhost/", ancestors: [], cmd: "c", args: null}))"})
    EXPECT_FALSE(decode(script)) << script;
}

struct OriginCase {
  const char* name;
  std::string url;
  std::vector<std::string> ancestors;
  shell::CallContext context;
};

class CallContext : public testing::TestWithParam<OriginCase> {};

TEST_P(CallContext, OnlyShellServedDocumentsAreLocal) {
  const auto& c = GetParam();
  EXPECT_EQ(shell::call_context({c.url, c.ancestors, "site_url", "null"}), c.context);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallContext,
    testing::Values(
        OriginCase{"SplashPage", "qiro://localhost/index.html", {}, shell::CallContext::Local},
        OriginCase{"PackagedFrameInPackagedPage", "qiro://localhost/a.html", {"qiro://localhost"}, shell::CallContext::Local},
        OriginCase{"Site", "https://gemlot.ru/", {}, shell::CallContext::Remote},
        OriginCase{"LoopbackSite", "http://127.0.0.1:47811/", {}, shell::CallContext::Remote},
        OriginCase{"PackagedFrameInSite", "qiro://localhost/index.html", {"https://gemlot.ru"}, shell::CallContext::Remote},
        OriginCase{"PackagedFrameUnknownAncestor", "qiro://localhost/index.html", {"null"}, shell::CallContext::Remote},
        OriginCase{"BlankFrameOfPackagedPage", "about:blank", {"qiro://localhost"}, shell::CallContext::Remote},
        OriginCase{"SrcdocFrame", "about:srcdoc", {"qiro://localhost"}, shell::CallContext::Remote},
        OriginCase{"PackagedHostOverHttp", "http://qiro.localhost/index.html", {}, shell::CallContext::Remote},
        OriginCase{"LookalikeScheme", "qirox://localhost/index.html", {}, shell::CallContext::Remote},
        OriginCase{"SchemeInPath", "https://evil.test/qiro://localhost/", {}, shell::CallContext::Remote},
        OriginCase{"DataDocument", "data:text/html,qiro:", {}, shell::CallContext::Remote},
        OriginCase{"SchemeAlone", "qiro", {}, shell::CallContext::Remote},
        OriginCase{"Empty", "", {}, shell::CallContext::Remote}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

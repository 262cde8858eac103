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

// The isolated side sends the command's name as its JSON text.
TEST_F(DecodePageCall, ReadsTheIsolatedSidesMessageLeavingTheArgumentsAsText) {
  const auto call = decode(R"(({url: "qiro://localhost/index.html", ancestors: [], cmd: '"site_url"',
                               args: '{"a":[1,2]}'}))");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->document_url, "qiro://localhost/index.html");
  EXPECT_TRUE(call->ancestor_origins.empty());
  EXPECT_EQ(call->command, "site_url");
  EXPECT_EQ(call->name_json, R"("site_url")");
  EXPECT_EQ(call->args_json, R"({"a":[1,2]})");

  const auto without_args = decode(R"(({url: "https://x/", ancestors: ["https://y"], cmd: '"c"'}))");
  ASSERT_TRUE(without_args);
  EXPECT_EQ(without_args->args_json, "null");
  EXPECT_EQ(without_args->ancestor_origins, std::vector<std::string>{"https://y"});
}

TEST_F(DecodePageCall, KeepsTextsWholeAcrossNulCharacters) {
  const auto call =
      decode(R"(({url: "qiro://localhost/", ancestors: ["a\u0000b"], cmd: JSON.stringify("site_url\u0000x")}))");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->command, std::string("site_url\0x", 10));
  EXPECT_EQ(call->name_json, R"("site_url\u0000x")");
  EXPECT_EQ(call->ancestor_origins, std::vector<std::string>{std::string("a\0b", 3)});
}

// What a forged call may carry is still a call, to be refused with the name as sent.
TEST_F(DecodePageCall, ACallWithoutAStringNameOrReadableArgumentsNamesNoCommand) {
  struct Case {
    const char* script;
    const char* name_json;
    const char* args_json;
  };
  for (const auto& c : {Case{R"(({url: "https://x/", ancestors: []}))", "", "null"},
                        Case{R"(({url: "https://x/", ancestors: [], cmd: "42"}))", "42", "null"},
                        Case{R"(({url: "https://x/", ancestors: [], cmd: '{"a":"b"}'}))", R"({"a":"b"})", "null"},
                        // JSON.stringify escapes a lone surrogate, which no UTF-8 text can hold.
                        Case{R"(({url: "https://x/", ancestors: [], cmd: JSON.stringify("site_url\uD800")}))",
                             R"("site_url\ud800")", "null"}}) {
    const auto call = decode(c.script);
    ASSERT_TRUE(call) << c.script;
    EXPECT_FALSE(call->command) << c.script;
    EXPECT_EQ(call->name_json, c.name_json) << c.script;
    EXPECT_EQ(call->args_json, c.args_json) << c.script;
  }
  // Arguments cut short at a lone surrogate are no arguments at all.
  const auto cut = decode(R"(({url: "https://x/", ancestors: [], cmd: '"c"', args: '{"a":"\uD800"}'}))");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->command, "c");
  EXPECT_EQ(cut->args_json, "");
}

TEST_F(DecodePageCall, RefusesEveryOtherShape) {
  for (const char* script :
       {"undefined", "null", "'text'", "42", "[]", R"(({ancestors: [], cmd: "c"}))",
        R"(({url: "qiro://localhost/", cmd: "c"}))", R"(({url: "qiro://localhost/", ancestors: [], cmd: 42}))",
        R"(({url: 7, ancestors: [], cmd: "c"}))",
        R"(({url: "qiro://localhost/", ancestors: "qiro://localhost", cmd: "c"}))",
        R"(({url: "qiro://localhost/", ancestors: [null], cmd: "c"}))",
        R"(({url: "qiro://localhost/", ancestors: [], cmd: "c", args: {a: 1}}))",
        R"(({url: "qiro://localhost/", ancestors: [], cmd: "c", args: null}))",
        R"(({url: "qiro://localhost/\uD800", ancestors: [], cmd: '"c"'}))"})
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
  EXPECT_EQ(shell::call_context({.document_url = c.url, .ancestor_origins = c.ancestors}), c.context);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallContext,
    testing::Values(
        OriginCase{"SplashPage", "qiro://localhost/index.html", {}, shell::CallContext::Local},
        OriginCase{
            "PackagedFrameInPackagedPage", "qiro://localhost/a.html", {"qiro://localhost"}, shell::CallContext::Local},
        OriginCase{"Site", "https://gemlot.ru/", {}, shell::CallContext::Remote},
        OriginCase{"LoopbackSite", "http://127.0.0.1:47811/", {}, shell::CallContext::Remote},
        OriginCase{
            "PackagedFrameInSite", "qiro://localhost/index.html", {"https://gemlot.ru"}, shell::CallContext::Remote},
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

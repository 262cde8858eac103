#include "shell/facilities/single_instance/contract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/core/session_bus.h"

namespace shell::single_instance {
namespace {

TEST(BusName, IsTheIdentifierWithSingleInstance) {
  EXPECT_EQ(bus_name_for("com.qiro.desktop"), "com.qiro.desktop.SingleInstance");
}

struct PathCase {
  const char* bus_name;
  const char* path;
};

class ObjectPath : public testing::TestWithParam<PathCase> {};

TEST_P(ObjectPath, FollowsTheBusName) {
  const auto& c = GetParam();
  const std::string path = object_path_for(c.bus_name);
  EXPECT_EQ(path, c.path);
  EXPECT_TRUE(g_variant_is_object_path(path.c_str())) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectPath,
    testing::Values(PathCase{"com.qiro.desktop.SingleInstance", "/com/qiro/desktop/SingleInstance"},
                    // Dashes are legal in bus names but not in object paths.
                    PathCase{"org.my-app.Single-Instance", "/org/my_app/Single_Instance"}, PathCase{"a-b-c", "/a_b_c"},
                    // Already rooted: no second slash in front.
                    PathCase{"/com.example.App", "/com/example/App"}, PathCase{".com.example", "/com/example"},
                    PathCase{"App", "/App"}));

struct AddressCase {
  const char* name;
  const char* env_address;
  const char* runtime_dir;
  unsigned euid;
  const char* address;
};

class SessionBusAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(SessionBusAddress, FollowsTheUsualOrder) {
  const auto& c = GetParam();
  EXPECT_EQ(shell::session_bus_address(c.env_address, c.runtime_dir, c.euid), c.address);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionBusAddress,
    testing::Values(
        AddressCase{"variable_wins", "unix:path=/tmp/bus", "/run/user/5", 5, "unix:path=/tmp/bus"},
        AddressCase{"variable_passed_as_is_even_unparsable", "not an address", "/run/user/5", 5, "not an address"},
        AddressCase{"variable_with_several_addresses", "unix:path=/a;tcp:host=localhost,port=1", nullptr, 0,
                    "unix:path=/a;tcp:host=localhost,port=1"},
        AddressCase{"runtime_dir_without_variable", nullptr, "/run/user/1000", 0, "unix:path=/run/user/1000/bus"},
        AddressCase{"empty_variable_counts_as_unset", "", "/run/user/1000", 0, "unix:path=/run/user/1000/bus"},
        AddressCase{"fallback_uses_the_effective_uid", nullptr, nullptr, 1234, "unix:path=/run/user/1234/bus"},
        AddressCase{"empty_runtime_dir_counts_as_unset", nullptr, "", 7, "unix:path=/run/user/7/bus"},
        AddressCase{"runtime_dir_escaped_for_the_address", nullptr, "/tmp/a b,c;d=e", 0,
                    "unix:path=/tmp/a%20b%2Cc%3Bd%3De/bus"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionBusAddress, DerivedAddressesParse) {
  for (const char* dir : {"/run/user/1000", "/tmp/a b,c;d=e", "/tmp/é"}) {
    const std::string address = shell::session_bus_address(nullptr, dir, 0);
    GError* error = nullptr;
    EXPECT_TRUE(g_dbus_is_supported_address(address.c_str(), &error)) << address << ": " << error->message;
    g_clear_error(&error);
  }
}

GVariant* parse(const char* text) {
  GError* error = nullptr;
  GVariant* value = g_variant_parse(nullptr, text, nullptr, nullptr, &error);
  EXPECT_NE(value, nullptr) << text << ": " << (error ? error->message : "");
  g_clear_error(&error);
  return value;
}

TEST(DecodeHandoff, TakesArgumentsAndDirectory) {
  g_autoptr(GVariant) body = g_variant_ref_sink(parse("(['/usr/bin/qiro', '--x', '', 'é\uFFFD'], '/home/u')"));
  const auto handoff = decode_handoff(body);
  ASSERT_TRUE(handoff);
  EXPECT_EQ(handoff->argv, (std::vector<std::string>{"/usr/bin/qiro", "--x", "", "é\uFFFD"}));
  EXPECT_EQ(handoff->cwd, "/home/u");
}

TEST(DecodeHandoff, TakesAnEmptyListAndEmptyDirectory) {
  g_autoptr(GVariant) body = g_variant_ref_sink(parse("(@as [], '')"));
  const auto handoff = decode_handoff(body);
  ASSERT_TRUE(handoff);
  EXPECT_TRUE(handoff->argv.empty());
  EXPECT_EQ(handoff->cwd, "");
}

TEST(DecodeHandoff, RefusesOtherShapes) {
  for (const char* text :
       {"()", "('a',)", "(['a'],)", "(['a'], '/', 1)", "('a', '/')", "('/', ['a'])", "([['a']], '/')", "(['a'], <'/'>)",
        "(['a'], objectpath '/')", "(@ay [], '/')", "@as ['a', '/']", "'/'"}) {
    g_autoptr(GVariant) body = g_variant_ref_sink(parse(text));
    EXPECT_FALSE(decode_handoff(body)) << text;
  }
  EXPECT_FALSE(decode_handoff(nullptr));
}

TEST(DecodeHandoff, ReadsWhatEncodeWrites) {
  const Handoff sent{{"qiro_desktop", "привет", "\uFFFD", ""}, "/tmp/Дом"};
  g_autoptr(GVariant) body = g_variant_ref_sink(encode_handoff(sent));
  EXPECT_STREQ(g_variant_get_type_string(body), "(ass)");
  const auto received = decode_handoff(body);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->argv, sent.argv);
  EXPECT_EQ(received->cwd, sent.cwd);
}

TEST(DecodeHandoff, CarriesTheStartupNotificationAtTheEndOfTheArguments) {
  const Handoff sent{{"qiro_desktop", "--flag"}, "/home/u", "launcher-42_TIME1234"};
  g_autoptr(GVariant) body = g_variant_ref_sink(encode_handoff(sent));
  // On the bus: the same call as ever, its last argument naming the notification.
  g_autoptr(GVariant) argv = g_variant_get_child_value(body, 0);
  EXPECT_EQ(g_variant_n_children(argv), 3u);
  const auto received = decode_handoff(body);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->argv, sent.argv);
  EXPECT_EQ(received->startup_id, "launcher-42_TIME1234");

  // Only a last argument with an id counts; elsewhere, or bare, it is an argument like any.
  struct Case {
    const char* body;
    std::vector<std::string> argv;
    const char* startup_id;
  };
  for (const Case& c : {Case{"(['q', '--desktop-startup-id=a', 'b'], '/')", {"q", "--desktop-startup-id=a", "b"}, ""},
                        Case{"(['q', '--desktop-startup-id='], '/')", {"q", "--desktop-startup-id="}, ""},
                        Case{"(['--desktop-startup-id=x'], '/')", {}, "x"}, Case{"(['q'], '/')", {"q"}, ""}}) {
    g_autoptr(GVariant) parsed = g_variant_ref_sink(parse(c.body));
    const auto handoff = decode_handoff(parsed);
    ASSERT_TRUE(handoff) << c.body;
    EXPECT_EQ(handoff->argv, c.argv) << c.body;
    EXPECT_EQ(handoff->startup_id, c.startup_id) << c.body;
  }
}

}  // namespace
}  // namespace shell::single_instance

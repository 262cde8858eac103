// Conformance with the web-platform-tests URL data: every case of urltestdata.json without a
// base URL, and the IDNA cases of toascii.json and IdnaTestV2.json.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "url/url.h"
#include "wpt_fixture.h"

namespace {

using nlohmann::json;
using url_test::printable;

// Cases that ICU 72 cannot pass, by their exact input. Each must still fail: once one passes
// (a newer ICU), the test says so and the entry has to go.
struct KnownException {
  // Compared byte for byte with the case's input, with no normalization, so each spelling of a
  // name needs its own entry.
  std::string_view input;
  // Printed when the case starts to pass, to tell the reader why it was listed.
  std::string_view reason;
};

constexpr std::string_view kCapitalMapped =
    "needs UTS 46 data newer than ICU 72 (Unicode 15.0), which maps this capital letter (Georgian "
    "U+10A0..U+10CD, U+04C0, U+2132, U+2183) to its lowercase; ICU 72 disallows it, and maps "
    "U+1E9E to \"ss\" instead of U+00DF";
constexpr std::string_view kDefaultIgnorable =
    "needs UTS 46 data newer than ICU 72 (Unicode 15.0), which ignores this default-ignorable code "
    "point (U+115F, U+1160, U+17B4, U+180E, U+206B, U+FFA0, U+1D175); ICU 72 disallows it";
constexpr std::string_view kCjkCompatibility =
    "needs UTS 46 data newer than ICU 72 (Unicode 15.0), which maps the CJK compatibility "
    "ideographs U+2F868, U+2F874, U+2F91F, U+2F95F, U+2F9BF; ICU 72 disallows them";
constexpr std::string_view kNeedsUnicode17 =
    "has a CJK Extension J code point (U+323B0..U+3347F), assigned in Unicode 17; ICU 72 "
    "(Unicode 15.0) disallows it as unassigned";

// The count has to match the entries. Too small a count does not compile, while too large a one
// compiles and pads the list with entries whose input is empty.
constexpr std::array<KnownException, 7> kToAsciiExceptions = {{
    {"look\u180eout.net", kDefaultIgnorable},
    {"look\u206bout.net", kDefaultIgnorable},
    {"\u04c0.com", kCapitalMapped},
    {"\U0002f868.com", kCjkCompatibility},
    {"\u2183.com", kCapitalMapped},
    {"\u1e9e.com", kCapitalMapped},
    {"\u1e9e.foo.com", kCapitalMapped},
}};

constexpr std::array<KnownException, 74> kIdnaTestV2Exceptions = {{
    {"FA\u1e9e.de", kCapitalMapped},
    {"FA\u1e9e.DE", kCapitalMapped},
    {"\uf951\U0002f868\U0002f874\U0002f91f\U0002f95f\U0002f9bf", kCjkCompatibility},
    {"=\u0338\u1899>\u0338.\u1109\u1169\u11be-\u1874\u10a0", kCapitalMapped},
    {"\u2260\u1899\u226f.\uc1a3-\u1874\u10a0", kCapitalMapped},
    {"\U0001e925\U000e016e\uff0e\u1844\u10ae", kCapitalMapped},
    {"\U0001e925\U000e016e.\u1844\u10ae", kCapitalMapped},
    {"\U0001e903\U000e016e.\u1844\u10ae", kCapitalMapped},
    {"\U0001e903.\u1844\u10ae", kCapitalMapped},
    {"\U0001e903\U000e016e\uff0e\u1844\u10ae", kCapitalMapped},
    {"\U0001e925.\u1844\u10ae", kCapitalMapped},
    {"\u00df\uff61\U000102f3\u10ac\u0fb8", kCapitalMapped},
    {"\u00df\u3002\U000102f3\u10ac\u0fb8", kCapitalMapped},
    {"SS\u3002\U000102f3\u10ac\u0fb8", kCapitalMapped},
    {"Ss\u3002\U000102f3\u10ac\u0fb8", kCapitalMapped},
    {"SS.\U000102f3\u10ac\u0fb8", kCapitalMapped},
    {"Ss.\U000102f3\u10ac\u0fb8", kCapitalMapped},
    {"SS\uff61\U000102f3\u10ac\u0fb8", kCapitalMapped},
    {"Ss\uff61\U000102f3\u10ac\u0fb8", kCapitalMapped},
    {"\u10ba\U000102f8\U000e0104\u3002\U0001d7dd\ud7f6\u103a", kCapitalMapped},
    {"\u10ba\U000102f8\U000e0104\u30025\ud7f6\u103a", kCapitalMapped},
    {"\u10ba\U000102f8.5\ud7f6\u103a", kCapitalMapped},
    {"\ua846\u3002\u2183\u0fb5\ub1ae-", kCapitalMapped},
    {"\ua846\u3002\u2183\u0fb5\u1102\u116a\u11c1-", kCapitalMapped},
    {"\u2132\u17d2.=\u0338", kCapitalMapped},
    {"\u2132\u17d2.\u2260", kCapitalMapped},
    {"\ua9d0\u04c0\u1baa\u08f6\uff0e\ub235", kCapitalMapped},
    {"\ua9d0\u04c0\u1baa\u08f6\uff0e\u1102\u116f\u11bc", kCapitalMapped},
    {"\ua9d0\u04c0\u1baa\u08f6.\ub235", kCapitalMapped},
    {"\ua9d0\u04c0\u1baa\u08f6.\u1102\u116f\u11bc", kCapitalMapped},
    {"\u3002\u3002\u10a3\u226f", kCapitalMapped},
    {"\u3002\u3002\u10a3>\u0338", kCapitalMapped},
    {"\u06b9\uff0e\u1873\u115f", kDefaultIgnorable},
    {"\u06b9.\u1873\u115f", kDefaultIgnorable},
    {"SS\uaaf6\u18a5.\u22b6\u10c1\u10b6", kCapitalMapped},
    {"Ss\uaaf6\u18a5.\u22b6\u10c1\u2d16", kCapitalMapped},
    {"\u10ba.\u03a3", kCapitalMapped},
    {"\u10ba.\u03c2", kCapitalMapped},
    {"\u10ba.\u03c3", kCapitalMapped},
    {"\u10a1\u755d.<\u0338", kCapitalMapped},
    {"\u10a1\u755d.\u226e", kCapitalMapped},
    {"\U0001f57c\uff0e\uffa0", kDefaultIgnorable},
    {"\U0001f57c.\u1160", kDefaultIgnorable},
    {"\u03c2\u10c5\u3002\u075a", kCapitalMapped},
    {"\u03a3\u10c5\u3002\u075a", kCapitalMapped},
    {"\u03a3\u10c5.\u075a", kCapitalMapped},
    {"\U00010a57.\u10a9\u10b5", kCapitalMapped},
    {"\U00010a57.\u10a9\u2d15", kCapitalMapped},
    {"\U0003293120.\u97f3.\ua8661.", kNeedsUnicode17},
    {"\u10b5\u3002\u06f0\u226e\u00df\u0745", kCapitalMapped},
    {"\u10b5\u3002\u06f0<\u0338\u00df\u0745", kCapitalMapped},
    {"\u10b5\u3002\u06f0\u226eSS\u0745", kCapitalMapped},
    {"\u10b5\u3002\u06f0<\u0338SS\u0745", kCapitalMapped},
    {"\u10b5\u3002\u06f0\u226eSs\u0745", kCapitalMapped},
    {"\u10b5\u3002\u06f0<\u0338Ss\u0745", kCapitalMapped},
    {"\u10b5.\u06f0<\u0338SS\u0745", kCapitalMapped},
    {"\u10b5.\u06f0\u226eSS\u0745", kCapitalMapped},
    {"\u10b5.\u06f0\u226eSs\u0745", kCapitalMapped},
    {"\u10b5.\u06f0<\u0338Ss\u0745", kCapitalMapped},
    {"\U00032b9a9\ua369\u17d3.ss", kNeedsUnicode17},
    {"\U00032b9a9\ua369\u17d3.SS", kNeedsUnicode17},
    {"\u10b6\u0366.", kCapitalMapped},
    {"\u08bb.\u10a3\U0001e012", kCapitalMapped},
    {"\u650c\uabed.\u1896-\u10b8", kCapitalMapped},
    {"\U0001f0b4\u10ab.\u226e", kCapitalMapped},
    {"\U0001f0b4\u10ab.<\u0338", kCapitalMapped},
    {"\U0001d175\u30029\U0001e008\u4b3a1.", kDefaultIgnorable},
    {"\u17b4.\ucb87-", kDefaultIgnorable},
    {"\u17b4.\u110d\u1170\u11ae-", kDefaultIgnorable},
    {"\u10c1\u10b16\u0318\u3002\u00df\u1b03", kCapitalMapped},
    {"\u10c1\u10b16\u0318\u3002SS\u1b03", kCapitalMapped},
    {"\u10c1\u2d116\u0318\u3002Ss\u1b03", kCapitalMapped},
    {"\u10c1\u10b16\u0318.SS\u1b03", kCapitalMapped},
    {"\u10c1\u2d116\u0318.Ss\u1b03", kCapitalMapped},
}};

using Getter = std::string_view (*)(const url::Url&);

struct ApiField {
  // Serves both as the key in the JSON case and as the name in the failure message.
  const char* name;
  // A lambda without captures converts to this pointer only if it returns exactly
  // std::string_view, which is why the one for href states its return type. The view may point
  // into the Url, so the Url must outlive it.
  Getter get;
};

// The URL API's getters, in the order in which urltestdata.json lists them.
constexpr std::array<ApiField, 10> kApiFields = {{
    {"href", [](const url::Url& u) -> std::string_view { return u.href(); }},
    {"protocol", [](const url::Url& u) { return u.protocol(); }},
    {"username", [](const url::Url& u) { return u.username(); }},
    {"password", [](const url::Url& u) { return u.password(); }},
    {"host", [](const url::Url& u) { return u.host_with_port(); }},
    {"hostname", [](const url::Url& u) { return u.hostname(); }},
    {"port", [](const url::Url& u) { return u.port_text(); }},
    {"pathname", [](const url::Url& u) { return u.path_serialized(); }},
    {"search", [](const url::Url& u) { return u.search(); }},
    {"hash", [](const url::Url& u) { return u.hash(); }},
}};

std::string field_difference(std::string_view field, std::string_view expected, std::string_view actual) {
  return std::string(field) + ": expected " + printable(expected) + ", got " + printable(actual);
}

// Call this only for a result without a value, as both callers do after testing it.
std::string unexpected_failure(const url::ParseResult& parsed) {
  return "expected success, got failure " + std::string(url::name(parsed.error()));
}

// Empty when `parsed` is what the urltestdata.json case expects; otherwise the first difference.
std::optional<std::string> url_difference(const json& test_case, const url::ParseResult& parsed) {
  // Cases meant to succeed have no "failure" key, so a missing key counts as false.
  if (test_case.value("failure", false)) {
    if (parsed) return "expected failure, got " + printable(parsed->href());
    return std::nullopt;
  }
  // Must come before the loop, which reads through the result.
  if (!parsed) return unexpected_failure(parsed);
  // Stops at the first field that differs. Since href is first in the table, a difference there
  // hides those in the single parts. A case without one of these keys makes at() throw, which
  // GoogleTest reports as a failed test.
  for (const ApiField& field : kApiFields) {
    const std::string expected = test_case.at(field.name).get<std::string>();
    const std::string_view actual = field.get(*parsed);
    if (actual != expected) return field_difference(field.name, expected, actual);
  }
  // Not each case gives an origin, so it is compared only where the data has one.
  if (test_case.contains("origin")) {
    const std::string expected = test_case["origin"].get<std::string>();
    const std::string actual = parsed->origin().serialization();
    if (actual != expected) return field_difference("origin", expected, actual);
  }
  return std::nullopt;
}

// The web-platform-tests check of a host through the URL API: "https://" + input + "/x".
std::optional<std::string> host_difference(const json& test_case) {
  const std::string input = test_case.at("input").get<std::string>();
  // The fixed "/x" after the input shows where the parser ended the host: an input containing a
  // slash or question mark would move that boundary and change the path.
  const url::ParseResult parsed = url::parse("https://" + input + "/x");
  // A null output means that the host must be refused.
  if (test_case.at("output").is_null()) {
    if (parsed) return "expected failure, got host " + printable(parsed->host_with_port());
    return std::nullopt;
  }
  if (!parsed) return unexpected_failure(parsed);
  const std::string expected = test_case["output"].get<std::string>();
  // Both forms of the host must equal the output. They differ when the URL has a port, so
  // comparing both also shows that none was taken from the input.
  if (parsed->host_with_port() != expected) return field_difference("host", expected, parsed->host_with_port());
  if (parsed->hostname() != expected) return field_difference("hostname", expected, parsed->hostname());
  if (parsed->path_serialized() != "/x") return field_difference("pathname", "/x", parsed->path_serialized());
  // Rebuilt from the expected host, so the serialized URL must carry the converted name and not
  // the one typed in.
  const std::string href = "https://" + expected + "/x";
  if (parsed->href() != href) return field_difference("href", href, parsed->href());
  return std::nullopt;
}

// Fails with a readable message for each case that does not pass, except the known
// exceptions, which must not pass.
template <typename Difference>
void expect_cases_pass(std::string_view file, const std::vector<const json*>& cases,
                       std::span<const KnownException> exceptions, Difference difference) {
  // Holds the exceptions not met so far. The keys are views of the strings in the exception list,
  // which has to outlive this call; the constant arrays do.
  std::map<std::string_view, const KnownException*> unseen;
  for (const KnownException& exception : exceptions) unseen[exception.input] = &exception;
  for (const json* test_case : cases) {
    const std::string input = test_case->at("input").get<std::string>();
    // Runs for listed cases too, since an exception has to be seen failing and is not simply
    // skipped.
    const std::optional<std::string> diff = difference(*test_case);
    const auto listed = unseen.find(input);
    if (listed != unseen.end()) {
      // No difference means that the case passes, so the entry is out of date and the test fails
      // until it is removed.
      if (!diff) {
        ADD_FAILURE() << file << ": " << printable(input) << " passes now but is listed as a known "
                      << "exception (" << listed->second->reason << "); remove it from the list";
      }
      // Done after the message, which still reads through the iterator. An entry covers one case:
      // a later one with the same input is judged as an ordinary case.
      unseen.erase(listed);
      continue;
    }
    if (diff) ADD_FAILURE() << file << ": " << printable(input) << ": " << *diff;
  }
  // What is left matched no case, for instance a misspelled input or one dropped from the data,
  // and would otherwise stay in the list unnoticed.
  for (const auto& [input, exception] : unseen) {
    ADD_FAILURE() << file << ": known exception " << printable(input) << " is not in the file";
  }
}

// Loads the test data for each test and skips the test when the data folder is absent.
class WptConformance : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so missing data is reported as skipped and
    // not as a failure.
    if (!std::filesystem::is_directory(url_test::wpt_dir())) {
      GTEST_SKIP() << "web-platform-tests URL data not found in " << url_test::wpt_dir()
                   << " (set the CMake cache variable QIRO_WPT_URL_DIR)";
    }
  }

  // The object entries of `name`; a failure when the file is missing or not JSON.
  std::vector<const json*> cases_of(std::string_view name) {
    // The parsed file is kept in the fixture because the returned pointers lead into it. Another
    // call replaces it and leaves the earlier pointers dangling, so use one list at a time.
    data_ = url_test::load_wpt_file(name);
    std::vector<const json*> cases;
    if (!data_) {
      // The empty list returned after this failure lets the calling test go on without a crash.
      ADD_FAILURE() << "cannot read " << name << " in " << url_test::wpt_dir();
      return cases;
    }
    for (const json& entry : *data_) {
      // Entries that are not objects, such as the strings used as comments in these arrays, are
      // left out.
      if (entry.is_object()) cases.push_back(&entry);
    }
    return cases;
  }

  // The urltestdata.json cases without a base URL.
  std::vector<const json*> base_null_cases() {
    std::vector<const json*> cases = cases_of("urltestdata.json");
    // The default is a null value, so a case without a "base" key is kept along with those whose
    // base is null.
    std::erase_if(cases, [](const json* test_case) { return !test_case->value("base", json()).is_null(); });
    return cases;
  }

 private:
  // Owns the JSON that the case pointers refer to, so those pointers are valid no longer than the
  // fixture.
  std::optional<json> data_;
};

TEST_F(WptConformance, UrlTestDataWithoutBase) {
  const std::vector<const json*> cases = base_null_cases();
  // Without this check, a file with no usable cases would pass, as there would be nothing to
  // compare.
  EXPECT_FALSE(cases.empty());
  // The exception list is empty, so each of these cases has to pass.
  expect_cases_pass("urltestdata.json", cases, {}, [](const json& test_case) {
    return url_difference(test_case, url::parse(test_case.at("input").get<std::string>()));
  });
}

TEST_F(WptConformance, ToAscii) {
  const std::vector<const json*> cases = cases_of("toascii.json");
  EXPECT_FALSE(cases.empty());
  // Here the whole case is handed to host_difference, which builds the URL itself; the URL test
  // above passes in a result already parsed.
  expect_cases_pass("toascii.json", cases, kToAsciiExceptions, host_difference);
}

TEST_F(WptConformance, IdnaTestV2) {
  std::vector<const json*> cases = cases_of("IdnaTestV2.json");
  EXPECT_FALSE(cases.empty());
  // "https:///x" cannot carry an empty host; the web-platform-tests skip this case too.
  std::erase_if(cases, [](const json* test_case) { return test_case->at("input") == ""; });
  // Runs after the empty input has been removed, so an exception for it would be reported as not
  // in the file.
  expect_cases_pass("IdnaTestV2.json", cases, kIdnaTestV2Exceptions, host_difference);
}

// The serializer's output parses back to itself, and to the same origin.
TEST_F(WptConformance, HrefParsesToItself) {
  for (const json* test_case : base_null_cases()) {
    const std::string input = test_case->at("input").get<std::string>();
    const url::ParseResult parsed = url::parse(input);
    // Inputs that do not parse have no href to check; whether they should fail is judged by
    // UrlTestDataWithoutBase.
    if (!parsed) continue;
    const url::ParseResult reparsed = url::parse(parsed->href());
    if (!reparsed) {
      ADD_FAILURE() << printable(input) << ": href " << printable(parsed->href()) << " fails with "
                    << url::name(reparsed.error());
      // There is no second URL to compare, so the checks below cannot run for this case.
      continue;
    }
    // Serializing must be stable: parsing an href and writing it again may not change it.
    EXPECT_EQ(reparsed->href(), parsed->href()) << printable(input);
    const url::Origin origin = parsed->origin();
    // Compared as text first, because this also works for opaque origins, which serialize as
    // "null".
    EXPECT_EQ(reparsed->origin().serialization(), origin.serialization()) << printable(input);
    // An opaque origin equals only itself, so two separate parses of one URL give unequal origins.
    // Direct comparison is therefore kept to the other kind.
    if (!origin.is_opaque()) {
      EXPECT_EQ(reparsed->origin(), origin) << printable(input);
    }
  }
}

}  // namespace

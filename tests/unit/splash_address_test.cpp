// The splash page's address for a recovery: how it begins and where it returns.

#include "src/recovery/splash_address.h"

#include <gtest/gtest.h>

namespace {

using qiro::recovery::SplashStart;

url::Url parsed(const char* text) {
  auto result = url::parse(text);
  EXPECT_TRUE(result) << text;
  return *result;
}

TEST(SplashAddress, NamesHowToBeginAndWhereToReturn) {
  shell::WindowEntry entry;
  entry.url = "index.html";
  struct Case {
    SplashStart start;
    std::optional<url::Url> return_to;
    const char* expected;
  };
  const Case cases[] = {
      {SplashStart::Connect, std::nullopt, "qiro://localhost/index.html"},
      {SplashStart::Connect, parsed("https://gemlot.ru/"),
       "qiro://localhost/index.html?return=https%3A%2F%2Fgemlot.ru%2F"},
      {SplashStart::Offline, parsed("https://gemlot.ru/table/7?seat=2&x=a+b#chat"),
       "qiro://localhost/index.html?start=offline&return="
       "https%3A%2F%2Fgemlot.ru%2Ftable%2F7%3Fseat%3D2%26x%3Da%2Bb%23chat"},
      {SplashStart::Crashed, std::nullopt, "qiro://localhost/index.html?start=crashed"},
  };
  for (const auto& c : cases) EXPECT_EQ(qiro::recovery::splash_address(entry, c.start, c.return_to), c.expected);
}

TEST(SplashAddress, ReturnAddressReadsBackWhole) {
  // What URLSearchParams gives the page back is exactly the address sent, whatever it holds.
  shell::WindowEntry entry;
  entry.url = "index.html";
  const auto address = parsed("https://gemlot.ru/%D0%B8%D0%B3%D1%80%D0%B0?q=%25 &r=\\'\"<>#x y");
  const auto splash = parsed(qiro::recovery::splash_address(entry, SplashStart::Connect, address).c_str());
  const std::string query(splash.query().value_or(""));
  ASSERT_TRUE(query.starts_with("return="));
  std::string decoded;
  for (std::size_t i = 7; i < query.size(); ++i) {
    ASSERT_NE(query[i], '&') << "the value ends the parameter early";
    ASSERT_NE(query[i], '+') << "read back as a space";
    if (query[i] == '%') {
      decoded.push_back(static_cast<char>(std::stoi(query.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      decoded.push_back(query[i]);
    }
  }
  EXPECT_EQ(decoded, address.href());
}

}  // namespace

// Which links get a note of where they go, and in which words; which loads show their progress.

#include "src/main_window/notes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const char* kSite = "https://gemlot.ru";

url::Url parsed(const char* text) {
  auto url = url::parse(text);
  if (!url) ADD_FAILURE() << "does not parse: " << text;
  return url ? std::move(url).value() : *url::parse("about:blank");
}

TEST(LinkNote, SaysWhereALinkThatLeavesTheWindowGoesAndWhatOpensIt) {
  struct Case {
    const char* link;
    const char* english;  // null: no note
    const char* russian;
  };
  const Case kCases[] = {
      {"https://example.org/page?x=1#top", "Opens in your browser: example.org", "Откроется в браузере: example.org"},
      {"http://EXAMPLE.org:8080/", "Opens in your browser: example.org", "Откроется в браузере: example.org"},
      // The site's own host over http, another of its ports, its API: all open outside.
      {"http://gemlot.ru/", "Opens in your browser: gemlot.ru", "Откроется в браузере: gemlot.ru"},
      {"https://gemlot.ru/api/rules", "Opens in your browser: gemlot.ru", "Откроется в браузере: gemlot.ru"},
      {"https://play.gemlot.ru/", "Opens in your browser: play.gemlot.ru", "Откроется в браузере: play.gemlot.ru"},
      {"https://[::1]:9/", "Opens in your browser: [::1]", "Откроется в браузере: [::1]"},
      // As the desktop shows a name it cannot trust, in its ASCII form.
      {"https://пример.рф/", "Opens in your browser: xn--e1afmkfd.xn--p1ai",
       "Откроется в браузере: xn--e1afmkfd.xn--p1ai"},
      // Mail and telephone: the address as written, without its query, decoded.
      {"mailto:player@example.org?subject=Hi", "Opens in your mail program: player@example.org",
       "Откроется в почтовой программе: player@example.org"},
      {"mailto:%D0%B8%D0%B3%D1%80%D0%BE%D0%BA@example.org", "Opens in your mail program: игрок@example.org",
       "Откроется в почтовой программе: игрок@example.org"},
      {"tel:+7%20495%20123-45-67", "Opens in your calling program: +7 495 123-45-67",
       "Откроется в программе для звонков: +7 495 123-45-67"},
      // Bytes that are no UTF-8 are shown as such, never handed on as they are.
      {"mailto:%FF@example.org", "Opens in your mail program: \uFFFD@example.org",
       "Откроется в почтовой программе: \uFFFD@example.org"},
      // What stays in the window, or goes nowhere, has no note.
      {"https://gemlot.ru/lobby?room=1", nullptr, nullptr},
      {"https://gemlot.ru:443/", nullptr, nullptr},
      {"qiro://localhost/index.html", nullptr, nullptr},
      {"http://qiro.localhost/", nullptr, nullptr},
      {"ftp://example.org/file", nullptr, nullptr},
      {"file:///etc/passwd", nullptr, nullptr},
      {"javascript:void(0)", nullptr, nullptr},
      {"data:text/html,x", nullptr, nullptr},
  };
  const auto site = parsed(kSite);
  for (const auto& c : kCases) {
    const auto link = parsed(c.link);
    const auto english = qiro::link_note_text(link, site, false);
    const auto russian = qiro::link_note_text(link, site, true);
    if (!c.english) {
      EXPECT_EQ(english, std::nullopt) << c.link;
      EXPECT_EQ(russian, std::nullopt) << c.link;
      continue;
    }
    EXPECT_EQ(english.value_or("(none)"), c.english) << c.link;
    EXPECT_EQ(russian.value_or("(none)"), c.russian) << c.link;
  }
}

TEST(LoadProgress, ShowsForTheSitesOwnPagesAlone) {
  const std::pair<const char*, bool> kCases[] = {
      {"https://gemlot.ru/", true},
      {"https://gemlot.ru/game/42?seat=2", true},
      {"qiro://localhost/index.html", false},
      {"qiro://localhost/index.html?offline=1", false},
      {"https://example.org/", false},
      {"https://gemlot.ru/api/state", false},
      {"about:blank", false},
  };
  const auto site = parsed(kSite);
  for (const auto& [target, shows] : kCases)
    EXPECT_EQ(qiro::shows_load_progress(parsed(target), site), shows) << target;
}

}  // namespace

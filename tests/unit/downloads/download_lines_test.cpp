// What the bar of running downloads says of each one, and which lines it has.

#include "shell/window/downloads/download_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/main_window/downloads.h"

namespace {

using shell::DownloadLines;
using shell::DownloadTexts;

// Binary on purpose beside the decimal units of the texts: 20 * kMiB is 20,971,520 bytes, which
// reads as 21.0 MB and not 20.0.
constexpr std::uint64_t kMiB = std::uint64_t{1024} * 1024;

struct SizeCase {
  std::uint64_t bytes;
  const char* english;
  const char* russian;
};

class SizeText : public testing::TestWithParam<SizeCase> {};

// The same count goes through both sets of texts, so the rounding and the choice of unit must
// agree while the unit names and the decimal mark differ.
TEST_P(SizeText, ReadsAsTheUserWritesSizes) {
  EXPECT_EQ(shell::size_text(GetParam().bytes, DownloadTexts::english()), GetParam().english);
  EXPECT_EQ(shell::size_text(GetParam().bytes, qiro::download_texts(true)), GetParam().russian);
}

// Units step by 1000 and show one decimal, except plain bytes. 1049 is 1.049 kB and goes down to
// 1.0, 1050 is halfway and goes up to 1.1. UINT64_MAX checks the arithmetic at its limit: anything
// added to that count before dividing would wrap round to a small number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeText,
    testing::Values(SizeCase{0, "0 B", "0 Б"}, SizeCase{999, "999 B", "999 Б"}, SizeCase{1000, "1.0 kB", "1,0 кБ"},
                    SizeCase{1049, "1.0 kB", "1,0 кБ"}, SizeCase{1050, "1.1 kB", "1,1 кБ"},
                    SizeCase{3'200'000, "3.2 MB", "3,2 МБ"}, SizeCase{20 * kMiB, "21.0 MB", "21,0 МБ"},
                    // Rounded up to a thousand, a size takes the next unit.
                    SizeCase{999'949, "999.9 kB", "999,9 кБ"}, SizeCase{999'950, "1.0 MB", "1,0 МБ"},
                    SizeCase{999'950'000, "1.0 GB", "1,0 ГБ"}, SizeCase{1'500'000'000'000, "1.5 TB", "1,5 ТБ"},
                    // The largest unit takes any size.
                    SizeCase{2'000'000'000'000'000, "2000.0 TB", "2000,0 ТБ"},
                    SizeCase{UINT64_MAX, "18446744.1 TB", "18446744,1 ТБ"}));

// Without a total the text is the received amount alone, with no word for "of". Nothing received
// yet still prints, as 0 B.
TEST(ProgressText, SaysOfHowMuchOnlyWhenTheSizeIsKnown) {
  const struct {
    std::uint64_t received;
    std::optional<std::uint64_t> total;
    const char* english;
    const char* russian;
  } cases[] = {
      {3'200'000, 20'000'000, "3.2 MB of 20.0 MB", "3,2 МБ из 20,0 МБ"},
      {3'200'000, std::nullopt, "3.2 MB", "3,2 МБ"},
      {0, 512, "0 B of 512 B", "0 Б из 512 Б"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::progress_text(c.received, c.total, DownloadTexts::english()), c.english);
    EXPECT_EQ(shell::progress_text(c.received, c.total, qiro::download_texts(true)), c.russian);
  }
}

// An unknown total gives no fraction at all, which differs from 0.0, a known total of which
// nothing has come. The values expected are exact in binary, so they can be compared with == and
// need no tolerance.
TEST(DownloadLine, FractionIsHowMuchOfTheWholeHasArrived) {
  const struct {
    std::uint64_t received;
    std::optional<std::uint64_t> total;
    std::optional<double> fraction;
  } cases[] = {
      {0, 100, 0.0},
      {25, 100, 0.25},
      {100, 100, 1.0},
      {150, 100, 1.0},  // more than was declared: full, never past it
      {10, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    DownloadLines::Line line;
    line.received = c.received;
    line.total = c.total;
    EXPECT_EQ(line.fraction(), c.fraction) << c.received;
  }
}

// The names of the lines shown, in their order.
std::vector<std::string> names(const DownloadLines& lines) {
  std::vector<std::string> shown;
  for (const auto& line : lines.shown()) shown.push_back(line.name);
  return shown;
}

// add() hands out the id that the later calls use, but the line stays out of shown() until
// reveal() is called for it.
TEST(DownloadLines, ADownloadHasALineFromItsRevealToItsEnd) {
  DownloadLines lines;
  const auto id = lines.add("scores.csv");
  EXPECT_EQ(names(lines), std::vector<std::string>{});
  lines.reveal(id);
  EXPECT_EQ(names(lines), std::vector<std::string>{"scores.csv"});
  lines.remove(id);
  EXPECT_EQ(names(lines), std::vector<std::string>{});
}

// Calls for an id already removed must be ignored: a late reveal() or progress() may neither bring
// the line back nor fail.
TEST(DownloadLines, OneOverBeforeItsRevealNeverShows) {
  DownloadLines lines;
  const auto quick = lines.add("quick.csv");
  lines.progress(quick, 10, 10);
  lines.remove(quick);
  lines.reveal(quick);  // its time comes after its end
  lines.progress(quick, 20, 20);
  EXPECT_TRUE(lines.shown().empty());
}

// The order comes from add(), not from reveal(): third is revealed before first and is still
// listed after it.
TEST(DownloadLines, EachDownloadHasItsLineInTheOrderTheyStarted) {
  DownloadLines lines;
  const auto first = lines.add("first.csv");
  const auto second = lines.add("second.csv");
  const auto third = lines.add("third.csv");
  EXPECT_NE(first, second);
  lines.reveal(third);
  lines.reveal(first);
  EXPECT_EQ(names(lines), (std::vector<std::string>{"first.csv", "third.csv"}));
  lines.reveal(second);
  EXPECT_EQ(names(lines), (std::vector<std::string>{"first.csv", "second.csv", "third.csv"}));
  lines.remove(second);
  EXPECT_EQ(names(lines), (std::vector<std::string>{"first.csv", "third.csv"}));
  // Ids are not used again: a new download is not taken for one that ended.
  const auto fourth = lines.add("fourth.csv");
  EXPECT_NE(fourth, second);
  // Had the fourth download been given the id of the removed second, this call would reveal it and
  // its name would join the list. It was never revealed itself, so the list stays at two.
  lines.reveal(second);
  EXPECT_EQ(names(lines), (std::vector<std::string>{"first.csv", "third.csv"}));
}

// Progress is kept for a hidden line too, so a shows 500 of 1000 at once when revealed. For b it
// arrives after the reveal, and without a total.
TEST(DownloadLines, ALineSaysHowMuchHasArrivedSinceBeforeItShowed) {
  DownloadLines lines;
  const auto a = lines.add("a.csv");
  const auto b = lines.add("b.csv");
  lines.progress(a, 500, 1000);  // before its reveal
  lines.reveal(a);
  lines.reveal(b);
  lines.progress(b, 700, std::nullopt);
  const auto shown = lines.shown();
  // Fatal on a mismatch, because the checks below index both elements.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(std::make_pair(shown[0].received, shown[0].total),
            std::make_pair(std::uint64_t{500}, std::optional<std::uint64_t>{1000}));
  // The empty optional is spelled with its type: std::nullopt would give the pair another type,
  // with nothing to say what total is compared.
  EXPECT_EQ(std::make_pair(shown[1].received, shown[1].total),
            std::make_pair(std::uint64_t{700}, std::optional<std::uint64_t>{}));
}

}  // namespace

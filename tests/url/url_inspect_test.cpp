// The url-inspect command: one JSON string in per line, one JSON object out per line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
  std::vector<std::string> lines;
  int status = -1;
};

// Runs url-inspect with `input` as its standard input.
ToolRun run_url_inspect(const std::string& input, const std::string& arguments = "") {
  // CTest runs each test of this file as a process of its own, several at once: one shared
  // input file would hand one test another's lines.
  const std::string input_path = testing::TempDir() + "url_inspect_input." + std::to_string(getpid()) + ".txt";
  std::ofstream(input_path, std::ios::binary) << input;
  const std::string command = std::string("'") + URL_INSPECT_BINARY + "' " + arguments + " < '" + input_path + "'";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::string output;
  std::array<char, 4096> chunk;
  while (const std::size_t size = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), size);
  run.status = pclose(pipe);
  std::size_t begin = 0;
  while (begin < output.size()) {
    const std::size_t end = output.find('\n', begin);
    if (end == std::string::npos) {
      run.lines.push_back(output.substr(begin) + " <no end of line>");
      break;
    }
    run.lines.push_back(output.substr(begin, end - begin));
    begin = end + 1;
  }
  std::remove(input_path.c_str());
  return run;
}

TEST(UrlInspect, AnswersEachLineInOrder) {
  const std::string input =
      "\"https://gemlot.ru/games/chess?room=42#chat\"\n"
      "42\n"
      "\"http://exa mple.com\"\n"
      "\"HTTPS://user:pw@\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84:8080/a\\tb c/\\u00fc\"\n"
      "not json\n"
      "\"gemlot.ru\"\n"
      "[\"https://gemlot.ru/\"]\n"
      "\"blob:https://gemlot.ru/\\ud800\"\n";
  const ToolRun run = run_url_inspect(input);
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> expected = {
      // One line, written in three.
      R"({"href":"https://gemlot.ru/games/chess?room=42#chat","protocol":"https:","username":"",)"  // NOLINT(bugprone-suspicious-missing-comma)
      R"("password":"","host":"gemlot.ru","hostname":"gemlot.ru","port":"","pathname":"/games/chess",)"
      R"("search":"?room=42","hash":"#chat","origin":"https://gemlot.ru"})",
      R"({"error":"expected a JSON string"})",
      R"({"failure":"InvalidDomainCharacter"})",
      R"({"href":"https://user:pw@xn--e1afmkfd.xn--p1ai:8080/ab%20c/%C3%BC","protocol":"https:",)"
      R"("username":"user","password":"pw","host":"xn--e1afmkfd.xn--p1ai:8080",)"
      R"("hostname":"xn--e1afmkfd.xn--p1ai","port":"8080","pathname":"/ab%20c/%C3%BC","search":"",)"
      R"("hash":"","origin":"https://xn--e1afmkfd.xn--p1ai:8080"})",
      R"({"error":"expected a JSON string"})",
      R"({"failure":"RelativeUrlWithoutBase"})",
      R"({"error":"expected a JSON string"})",
      R"({"href":"blob:https://gemlot.ru/%EF%BF%BD","protocol":"blob:","username":"","password":"",)"
      R"("host":"","hostname":"","port":"","pathname":"https://gemlot.ru/%EF%BF%BD","search":"",)"
      R"("hash":"","origin":"https://gemlot.ru"})",
  };
  EXPECT_EQ(run.lines, expected);
}

TEST(UrlInspect, SiteAddsTheNavigationVerdict) {
  const ToolRun run = run_url_inspect("\"https://gemlot.ru/lobby\"\n\"mailto:a@b.c\"\n\"data:,x\"\n\"nope\"\n",
                                      "--site https://gemlot.ru");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_NE(run.lines[0].find(R"("origin":"https://gemlot.ru","verdict":"Site"})"), std::string::npos) << run.lines[0];
  EXPECT_NE(run.lines[1].find(R"("verdict":"External"})"), std::string::npos) << run.lines[1];
  EXPECT_NE(run.lines[2].find(R"("verdict":"Blocked"})"), std::string::npos) << run.lines[2];
  EXPECT_EQ(run.lines[3], R"({"failure":"RelativeUrlWithoutBase"})");
}

TEST(UrlInspect, RefusesASiteThatDoesNotParse) {
  const std::string command = std::string("'") + URL_INSPECT_BINARY + "' --site gemlot.ru < /dev/null 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

TEST(UrlInspect, RejectsUnknownArguments) {
  const std::string command = std::string("'") + URL_INSPECT_BINARY + "' --no-such-option < /dev/null 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace

// The shipped manual file: its shape is the contract with every screen that
// opens it at a fixed line. Its first 356 lines, the manual proper, stay
// byte for byte what every earlier copy of the program reads; the later
// screens' topics follow them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help/topics.h"

namespace {

// The manual as it ships in the repository.
std::string ShippedManual() {
  std::ifstream in(std::string(PENNYROL_SOURCE_DIR) + "/share/Pennyrol.Hlp", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lines of `text`, each of which must end in CR LF.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text after the last CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The blank-separated words of a text.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The FNV-1a fingerprint of a text.
uint64_t Fingerprint(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3u;
  return hash;
}

}  // namespace

TEST(ShippedManual, Has356CrLfLinesOfAtMost58CharactersAndTheLaterTopicsAfterThem) {
  std::string text = ShippedManual();
  std::vector<std::string> lines = CrLfLines(text);
  ASSERT_GT(lines.size(), 356u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 58u) << "line " << i + 1;
    EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << "line " << i + 1;
    for (unsigned char c : lines[i])
      EXPECT_TRUE(c >= 32 && c != 127) << "line " << i + 1 << " byte " << int(c);
  }
}

TEST(ShippedManual, TheManualProperIsTheSame356LinesByteForByte) {
  std::string text = ShippedManual();
  size_t end = 0;
  for (int n = 0; n < 356; ++n) end = text.find("\r\n", end) + 2;
  EXPECT_EQ(end, 14476u);
  EXPECT_EQ(Fingerprint(text.substr(0, end)), 0x59c3d9a019ad66acu);
  EXPECT_EQ(CrLfLines(text)[355], "End of the Pennyrol manual.");
}

TEST(ShippedManual, EachTopicBeginsAtItsLineWithItsHeading) {
  // clang-format off
  const struct { int line; const char* title; } topics[] = {
      {1, "Introduction"},
      {16, "Program Requirements"},
      {31, "Program Features"},
      {102, "Starting the Program"},
      {147, "The Account Index Screen"},
      {162, "  Adding   an Account"},
      {177, "  Editing  an Account"},
      {192, "  Deleting an Account"},
      {207, "The Account Register Screen"},
      {222, "  Adding   a Transaction"},
      {237, "    Date Entry"},
      {244, "    Type Entry"},
      {251, "    Description Entry"},
      {265, "    Amount Entry"},
      {280, "  Editing  a Transaction"},
      {295, "  Deleting a Transaction"},
      {310, "  Printing  the Account Register"},
      {325, "  Searching the Account Register"},
      {341, "Quitting the Program"},
  };
  // clang-format on
  std::vector<std::string> lines = CrLfLines(ShippedManual());
  ASSERT_GT(lines.size(), 356u);
  for (const auto& topic : topics)
    EXPECT_EQ(Words(lines[topic.line - 1]), Words(topic.title)) << "line " << topic.line;
}

// The program's one table of topic lines, which every screen's F1 and the
// topic index use, against the manual that ships: the indexed topics in the
// manual proper, the later screens' topics after it, each with room for a
// window of 15 lines.
TEST(ShippedManual, TheProgramsTopicTableNamesEachTopicAtItsFirstLine) {
  std::vector<std::string> lines = CrLfLines(ShippedManual());
  ASSERT_GT(lines.size(), 356u);
  int previous = 0;
  for (int k = 0; k < kTopicCount; ++k) {
    const TopicEntry& topic = kTopics[k];
    ASSERT_GT(topic.line, previous) << topic.title;
    if (k < kIndexedTopicCount) {
      ASSERT_LE(topic.line, 356) << topic.title;
    } else {
      ASSERT_GT(topic.line, 356) << topic.title;
      ASSERT_LE(topic.line + 14, static_cast<int>(lines.size())) << topic.title;
    }
    EXPECT_EQ(Words(lines[topic.line - 1]), Words(topic.title)) << "line " << topic.line;
    previous = topic.line;
  }
  EXPECT_EQ(TopicLine(Topic::Introduction), 1);
  EXPECT_EQ(TopicLine(Topic::Quitting), kTopics[kIndexedTopicCount - 1].line);
  EXPECT_EQ(TopicLine(Topic::CardsOverview), 357);
  EXPECT_EQ(TopicLine(Topic::MonthlyPicture), kTopics.back().line);
}

TEST(ShippedManual, TellsWhereTheFilesAndLimitsAre) {
  std::string text = ShippedManual();
  for (const char* needle : {"Pennyrol.Dex", ".Dat", "Pennyrol.Prn", "lp Pennyrol.Prn", "iconv -f CP437",
                             "999", "99,999.99", "1950 to 2049", "--help", "--version", "protects nothing",
                             "mm-dd-yy", "F3 on the account index", "F3 on the register"})
    EXPECT_NE(text.find(needle), std::string::npos) << needle;
}

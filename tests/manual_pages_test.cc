// The manual pages describe the course in prose, which names the lessons'
// count and the first and last lesson program: they must say what the
// course manifest holds.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/manifest.h"

namespace tavolin {
namespace {

std::string ManualPage(const std::string& name) {
  std::ifstream file(std::string(TAVOLIN_SOURCE_DIR) + "/data/man/" + name);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// English count words for the manual's English page, as the manifest keeps
// the German ones.
constexpr std::array<std::string_view, 13> kEnglishCountWords = {
    "", "", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve"};

TEST(ManualPages, NameTheLessonsOfTheManifest) {
  const std::string first = std::string(programs::kLessons.front().program);
  const std::string last = std::string(programs::kLessons.back().program);
  struct Case {
    const char* page;
    std::string count_sentence;
    const char* range_word;
  };
  const Case cases[] = {
      {"tavolin.de.1", "Jede der " + std::string(programs::kLessonCountWord) + " Lektionen ", "bis"},
      {"tavolin.en.1",
       "Each of the " + std::string(kEnglishCountWords[static_cast<std::size_t>(programs::kLessonCount)]) +
           " lessons ",
       "to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string page = ManualPage(c.page);
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find(c.count_sentence), std::string::npos) << c.count_sentence;
    const std::string range = ".Ic " + first + "\n" + c.range_word + "\n.Ic " + last + " ,\n";
    EXPECT_NE(page.find(range), std::string::npos) << range;
  }
}

}  // namespace
}  // namespace tavolin

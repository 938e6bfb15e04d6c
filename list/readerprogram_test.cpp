// The reader program pages and draws the list with numbers of its own; they
// must be the ones calclist lays the list out and previews it with, or the
// reader shows pages that are not the list's.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "foundation/listformat.h"
#include "foundation/smallfont.h"
#include "testing/subprocess.h"

namespace {

// The program's words with one blank between them, its comments left out:
// an "@" that starts a word outside a string comments out the rest of its
// line, as rpl.py and the calculator read it.
std::string programwords(const std::string& text) {
  std::string out;
  bool instring = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') instring = !instring;
    if (!instring && c == '@' && (out.empty() || out.back() == ' ')) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (!instring && std::isspace(static_cast<unsigned char>(c)) != 0) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Where the program uses one of calclist's numbers: its words there, a group
// for each number, and what each group must read. Every place the words are
// found is checked, and they must be found once at least.
struct use {
  const char* where;
  const char* words;
  std::vector<std::string> numbers;
};

TEST(ReaderProgramTest, PagesAndDrawsWithTheListsNumbers) {
  const std::optional<std::string> text = slurp(CALCLIST_SOURCE_DIR "/calculator/reader.hp");
  ASSERT_TRUE(text.has_value());
  const std::string program = programwords(*text);
  const std::string page = std::to_string(pagesize);
  const use uses[] = {
      {"its pages, as pages() counts them",
       R"(DUP (\S+) \+ (\S+) / IP 1 MAX)",
       {std::to_string(pagesize - 1), page}},
      {"the strings before a page's first", R"(p 1 - (\S+) \*)", {page}},
      {"the first string of the first section's page", R"(OVER (\S+) \* 1 \+)", {page}},
      {"the small font's lines and columns",
       R"(IF f 1 == THEN (\S+) \S+ (\S+) ELSE)",
       {page, std::to_string(readerwidth)}},
      {"the screen's width",
       R"(# (\S+)d (?:# 64d BLANK|sg SIZE DROP -))",
       {std::to_string(screenpixels)}},
  };
  for (const use& u : uses) {
    SCOPED_TRACE(u.where);
    const std::regex words(u.words);
    int found = 0;
    for (std::sregex_iterator m(program.begin(), program.end(), words), end; m != end; ++m) {
      ++found;
      for (std::size_t k = 0; k < u.numbers.size(); ++k)
        EXPECT_EQ((*m)[static_cast<int>(k) + 1].str(), u.numbers[k]) << m->str();
    }
    EXPECT_GT(found, 0) << u.words;
  }
}

}  // namespace

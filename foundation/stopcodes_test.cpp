/*
 * Holds the README and the man page to the exit codes in the code. Each test reads a document from
 * the source tree, pulls the entries out with a regex into a map, and compares it with a map built
 * from exitcodes. Order in the document therefore does not matter, but a missing or extra status
 * fails.
 */
#include "foundation/stopcodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readsource(const std::string& name) {
  std::ifstream in(std::string(CALCLIST_SOURCE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<int, std::string> codetable() {
  std::map<int, std::string> table;
  for (const exitcode& e : exitcodes) table[e.status] = std::string(e.meaning);
  return table;
}

// The README's exit-code table: rows "| status | meaning |".
TEST(StopcodesTest, ReadmeTableIsTheCodeTable) {
  const std::string readme = readsource("README.md");
  std::map<int, std::string> rows;
  // The final line end is left unmatched, because the next row's match starts with it.
  const std::regex row(R"(\n\| (\d+) \| (.*) \|)");
  for (std::sregex_iterator m(readme.begin(), readme.end(), row), end; m != end; ++m)
    rows[std::stoi((*m)[1])] = (*m)[2];
  EXPECT_EQ(rows, codetable());
}

// The man page's EXIT STATUS section: one ".TP" ".B status" entry a code.
TEST(StopcodesTest, ManPageListsTheSameCodes) {
  const std::string page = readsource("calclist.1");
  const std::size_t from = page.find(".SH EXIT STATUS");
  ASSERT_NE(from, std::string::npos);
  // The search starts one past this heading so as not to find it again; with no later heading,
  // substr stops at the end of the page.
  const std::string section = page.substr(from, page.find(".SH ", from + 1) - from);
  std::map<int, std::string> codes;
  const std::regex entry(R"(\.TP\n\.B (\d+)\n)");
  // Indexing alone inserts the status with an empty text, so only the numbers are compared here,
  // not the meanings.
  for (std::sregex_iterator m(section.begin(), section.end(), entry), end; m != end; ++m)
    codes[std::stoi((*m)[1])];
  std::map<int, std::string> expected;
  for (const exitcode& e : exitcodes) expected[e.status];
  EXPECT_EQ(codes, expected);
}

}  // namespace

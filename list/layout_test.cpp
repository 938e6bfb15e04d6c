#include "list/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/warnings.h"
#include "list/listsize.h"
#include "list/listwriter.h"
#include "testing/documents.h"
#include "testing/listdecoder.h"
#include "testing/memchannel.h"

namespace {

std::string writedoc(const std::vector<section>& sections) {
  memchannel sink;
  textfile outf;
  outf.rewrite(sink);
  const tdocument doc = makedoc(sections);
  writelist(outf, buildlist(doc));
  outf.close();
  return sink.output;
}

const std::string head = std::string(transferheader) + "\n{ ";

// The list strings of an output, as written between their quotes.
std::vector<std::string> strings(const std::string& out) {
  const std::optional<decodedlist> l = decodelist(out);
  EXPECT_TRUE(l.has_value()) << out;
  return l ? l->written : std::vector<std::string>{};
}

std::vector<std::string> numbered(const char* prefix, int n) {
  std::vector<std::string> lines;
  for (int k = 1; k <= n; ++k) lines.push_back(prefix + std::to_string(k));
  return lines;
}

TEST(LayoutTest, WorkedExample) {
  const std::string filler = "\"\"\r\n";
  std::string expected = head + "\" 2 Intro\"\r\n\" 3 Next\"\r\n";
  for (int k = 0; k < 8; ++k) expected += filler;
  expected += "\" 2 [Intro]\"\r\n\"alpha\"\r\n\"beta\"\r\n";
  for (int k = 0; k < 7; ++k) expected += filler;
  expected += "\" 3 [Next]\"\r\n\"gamma\"\r\n}\r\n";
  EXPECT_EQ(writedoc({{"Intro", {"alpha", "beta"}}, {"Next", {"gamma"}}}), expected);
}

// A section that leads into the next takes no page of its own: its header
// string stands at the top of the next one's page, both carrying that page,
// and that page's strings count it; a last section never leads in.
TEST(LayoutTest, LeadingSectionsShareThePageOfTheNext) {
  tdocument doc = makedoc({{"A", {}}, {"B", {}}, {"C", numbered("c", 9)}, {"D", {}}, {"E", {"e"}}});
  doc.leadsin = {1, 1, 0, 1, 1};
  memchannel sink;
  textfile outf;
  outf.rewrite(sink);
  writelist(outf, buildlist(doc));
  outf.close();
  std::vector<std::string> expected = {" 2 A", " 2 B", " 2 C", " 4 D", " 4 E"};
  expected.resize(10);
  for (const char* h : {" 2 [A]", " 2 [B]", " 2 [C]"}) expected.push_back(h);
  for (const std::string& c : numbered("c", 9)) expected.push_back(c);
  expected.resize(30);
  for (const char* e : {" 4 [D]", " 4 [E]", "e"}) expected.push_back(e);
  EXPECT_EQ(strings(sink.output), expected);
  EXPECT_EQ(buildlist(doc).count(), expected.size());
}

TEST(LayoutTest, NoSections) { EXPECT_EQ(writedoc({}), head + "}\r\n"); }

// A double quote would end the calculator's string: it is written as two
// apostrophes in names and body lines; every other byte is written as it is.
TEST(LayoutTest, QuotesBecomeApostrophesOtherBytesUnchanged) {
  warnings().take();
  EXPECT_EQ(strings(writedoc({{"a\"b", {"say \"hi\"", "\x80\xFF\n'"}}})),
            (std::vector<std::string>{" 2 a''b", "", "", "", "", "", "", "", "", "", " 2 [a''b]",
                                      "say ''hi''", "\x80\xFF\n'"}));
  const std::vector<std::string> warned = warnings().take();
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned[0].find("written as two apostrophes"), std::string::npos) << warned[0];
}

TEST(LayoutTest, IndexPages) {
  for (int numidx : {pagesize - 1, pagesize, pagesize + 1}) {
    std::vector<section> sections;
    for (int k = 0; k < numidx; ++k) sections.push_back({"s" + std::to_string(k), {}});
    const std::vector<std::string> s = strings(writedoc(sections));
    const int indexpages = pages(numidx);
    for (int k = numidx; k < indexpages * pagesize; ++k) EXPECT_EQ(s[k], "") << numidx;
    EXPECT_EQ(s[indexpages * pagesize], pagelabel(indexpages + 1) + " [s0]") << numidx;
  }
}

TEST(LayoutTest, SectionFillsWholePages) {
  struct row {
    int lines;
    int nextpage;  // where the second section starts
  } rows[] = {{0, 3}, {pagesize - 1, 3}, {pagesize, 4}, {2 * pagesize - 1, 4}, {2 * pagesize, 5}};
  for (const row& r : rows) {
    const std::vector<std::string> s =
        strings(writedoc({{"A", numbered("a", r.lines)}, {"B", {"b"}}}));
    EXPECT_EQ(s[1], pagelabel(r.nextpage) + " B") << r.lines;
    const std::size_t at = static_cast<std::size_t>(pagesize * (r.nextpage - 1));
    ASSERT_EQ(s.size(), at + 2) << r.lines;
    EXPECT_EQ(s[at], pagelabel(r.nextpage) + " [B]") << r.lines;
  }
}

TEST(LayoutTest, LastSectionNotFilled) {
  for (int lines : {0, 1, pagesize - 1, pagesize, 25}) {
    const std::vector<std::string> s = strings(writedoc({{"A", numbered("a", lines)}}));
    EXPECT_EQ(s.size(), static_cast<std::size_t>(pagesize + 1 + lines)) << lines;
    EXPECT_EQ(s.back(), lines == 0 ? " 2 [A]" : "a" + std::to_string(lines));
  }
}

TEST(LayoutTest, ThreeDigitPages) {
  std::vector<section> sections(100, section{"n", {}});
  const std::vector<std::string> s = strings(writedoc(sections));
  EXPECT_EQ(s[88], "99 n");
  EXPECT_EQ(s[89], "100 n");
  EXPECT_EQ(s[99], "110 n");
  EXPECT_EQ(s[pagesize * 109], "110 [n]");
}

// On generated documents, every index string's page p points at list position
// 10(p-1), which holds that section's header string with the same p and name.
TEST(LayoutTest, IndexPointsAtHeaders) {
  std::mt19937 random(48);
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<section> sections(random() % 30);
    for (std::size_t k = 0; k < sections.size(); ++k)
      sections[k] = {"S" + std::to_string(k), numbered("l", static_cast<int>(random() % 35))};
    const std::vector<std::string> s = strings(writedoc(sections));
    for (std::size_t k = 0; k < sections.size(); ++k) {
      const std::string& entry = s[k];
      const int p = std::stoi(entry);
      const std::string name = entry.substr(entry.find(' ', 1) + 1);
      const std::size_t at = static_cast<std::size_t>(pagesize * (p - 1));
      ASSERT_LT(at, s.size());
      EXPECT_EQ(s[at], pagelabel(p) + " [" + name + "]");
      EXPECT_EQ(name, sections[k].name);
    }
  }
}

}  // namespace

namespace {

// A list is told of, once, exactly when it needs more memory than a 48GX
// without a card has for receiving it in the form written.
TEST(LayoutTest, WarnsOfAListTooLargeToReceive) {
  warnings().take();
  for (const listform form : {listform::transfer, listform::binary}) {
    const std::size_t limit = receivelimitof(form).gx;
    const std::size_t perline = form == listform::binary ? 5 : 13;
    // Lines of 40 x, each adding 40 + perline, and a last one that brings
    // the need to the limit and one byte past it.
    const auto need = [&](std::size_t lines) {
      const tdocument doc = makedoc({{"A", std::vector<std::string>(lines, std::string(40, 'x'))}});
      return memoryneeded(buildlist(doc, 0, form), form);
    };
    const std::size_t probe = limit / 2 / (40 + perline);
    const std::size_t lines = probe + (limit - need(probe) - perline - 60) / (40 + perline);
    const std::size_t base = need(lines);
    warnings().take();
    for (const std::size_t over : {0, 1}) {
      std::vector<std::string> body(lines, std::string(40, 'x'));
      body.push_back(std::string(limit - base - perline + over, 'y'));
      const tdocument doc = makedoc({{"A", body}});
      const laidlist list = buildlist(doc, 0, form);
      ASSERT_EQ(memoryneeded(list, form), limit + over);
      const std::vector<std::string> told = warnings().take();
      EXPECT_EQ(told.size(), over) << static_cast<int>(form);
      if (!told.empty()) {
        EXPECT_NE(told[0].find("more than a 48GX without a RAM card has (about " +
                               std::to_string(limit) + ")"),
                  std::string::npos)
            << told[0];
      }
    }
  }
}

}  // namespace

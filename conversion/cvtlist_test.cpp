#include "conversion/cvtlist.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/memchannel.h"
#include "testing/stoptrap.h"
#include "testing/tables.h"

namespace {

std::vector<entry> load(const std::string& bytes) {
  memchannel source(bytes);
  textfile inf;
  inf.reset(source);
  const tcvtlist cvts = readcvtlist(inf);
  inf.close();
  // A key shorter than 20 bytes must be padded with zeros: the lookup lets a candidate "a\0" match
  // the key "a", so stray bytes there would change matches.
  cvts.foreach([&](const tcvt& e) {
    for (std::size_t k = e.inp.len; k < maxkey; ++k) EXPECT_EQ(e.inp.data[k], 0) << k;
  });
  return entriesof(cvts);
}

TEST(CvtlistTest, Loads) {
  const std::string key25 = "abcdefghijklmnopqrstuvwxy";
  struct row {
    const char* label;
    std::string file;
    // An entry given as a number stands for a one-byte replacement. Codes wrap to their low 8
    // bits: -1 gives 255, 256 gives 0 and 321 gives 65.
    std::vector<entry> entries;
  } rows[] = {
      {"empty file", "", {}},
      {"first line empty", "\r\n->\r\n141\r\n", {}},
      {"two entries", "->\r\n141\r\n<-\r\n142\r\n", {{"->", 141}, {"<-", 142}}},
      {"key cut to 20", key25 + "\r\n1\r\n", {{key25.substr(0, 20), 1}}},
      {"blanks belong to the key", " a \r\n1\r\n", {{" a ", 1}}},
      {"hex code", "x\r\n$E0\r\n", {{"x", 224}}},
      {"low 8 bits", "a\r\n-1\r\nb\r\n256\r\nc\r\n321\r\n", {{"a", 255}, {"b", 0}, {"c", 65}}},
      {"words after the code", "x\r\n65 some words\r\n", {{"x", 65}}},
      {"empty line ends the table", "a\r\n1\r\n\r\nb\r\n2\r\n", {{"a", 1}}},
      {"empty line before the code", "a\r\n\r\n200\r\n", {{"a", 200}}},
      {"code on the key line is part of the key", "a 5\r\n6\r\n", {{"a 5", 6}}},
      {"key at the end without a code", "a\r\n1\r\nz", {{"a", 1}, {"z", 0}}},
      {"ctrl-z ends the table",
       "a\r\n1\r\n\x1A"
       "b\r\n2\r\n",
       {{"a", 1}}},
      {"control bytes in a key",
       std::string("\x01\x00\xFF\r\n7\r\n", 6),
       {{std::string("\x01\x00\xFF", 3), 7}}},
  };
  for (const row& r : rows) EXPECT_EQ(load(r.file), r.entries) << r.label;
}

TEST(CvtlistTest, BadCodeStopsWith106) {
  for (const char* file : {"a\r\nxy\r\n", "a\r\n65abc\r\n", "a\r\n1\r\nb\r\n$\r\n"}) {
    EXPECT_EQ(stopcode([&] { load(file); }), badnumber) << file;
  }
}

TEST(CvtlistTest, FindGivesFirstKeyThatBeginsWithCandidate) {
  const tcvtlist abthena = maketable({{"ab", 1}, {"a", 2}});
  const tcvtlist athenab = maketable({{"a", 2}, {"ab", 1}});
  const tcvtlist onlya = maketable({{"a", 2}});
  const tcvtlist empty = maketable({});
  struct row {
    const char* label;
    const tcvtlist& table;
    std::string candidate;
    int code;  // -1 for no entry
  } rows[] = {
      {"longer key first", abthena, "a", 1},
      {"shorter key first", athenab, "a", 2},
      {"full key", athenab, "ab", 1},
      {"zero past the key", onlya, std::string("a\0", 2), 2},
      {"longer than the key", onlya, "ab", -1},
      {"no key begins so", onlya, "b", -1},
      {"empty candidate gives the first", abthena, "", 1},
      {"empty table", empty, "", -1},
      {"only 20 bytes count", maketable({{std::string(20, 'k'), 9}}), std::string(20, 'k') + "x",
       9},
  };
  for (const row& r : rows) {
    const tcvt* found = find(r.table, r.candidate);
    EXPECT_EQ(found == nullptr ? -1 : found->out, r.code) << r.label;
  }
}

// The converter's lookup gives the candidate and the entry that lengthening
// the candidate a byte at a time with find gives. The tables run over several
// blocks of 64 and spans of 256 entries; texts begin with any byte a key
// begins with, 0 among them (padding past the last entry holds 0); and in
// half the tables only some spans hold keys that begin with "b", so that
// the spans between them are passed over.
TEST(CvtlistTest, LongestAgreesWithLengtheningFind) {
  randomtext text(12, std::string("abc\0", 4));
  std::mt19937& random = text.random;
  for (int trial = 0; trial < 40; ++trial) {
    const bool rareb = trial % 2 == 1;
    const unsigned bspans = random();
    std::vector<entry> entries;
    for (unsigned n = random() % 900; n > 0; --n) {
      std::string key = text(1 + random() % 5);
      if (rareb && key[0] == 'b' && ((bspans >> (entries.size() / 256)) & 1) == 0) key[0] = 'a';
      entries.push_back({key, 0});
    }
    entries.push_back({"b", 1});  // so that "b" always begins a key
    const tcvtlist P = maketable(entries);
    for (int c = 0; c < 100; ++c) {
      std::string st = text(1 + random() % maxkey);
      if (rareb || !P.scan().beginskey(static_cast<unsigned char>(st[0]))) st[0] = 'b';
      std::size_t len = 1;
      while (len < st.size() && find(P, st.substr(0, len + 1)) != nullptr) ++len;
      const keyscan::candidate got = P.scan().longest(st);
      EXPECT_EQ(got.length, len) << trial << " " << c;
      EXPECT_EQ(&P.at(got.first), find(P, st.substr(0, len))) << trial << " " << c;
    }
  }
}

// Edges of the skipping: the lanes past the last entry read as keys of 0
// bytes and never match; a span whose keys do not begin with the text's byte
// is passed over, and the entries right after it are still visited.
TEST(CvtlistTest, LongestSkipsOnlyWhatCannotMatch) {
  std::vector<entry> spread(700, {"a", 0});
  spread[0] = {"b", 1};
  spread[512] = {"bbbb", 2};
  struct row {
    const char* label;
    std::vector<entry> table;
    std::string text;
    std::size_t len;
    int hit;
  } rows[] = {
      {"padding", {{"x", 1}, {std::string("\0a", 2), 2}}, std::string(3, '\0'), 1, 1},
      {"span passed over", spread, "bbbbb", 4, 512},
  };
  for (const row& r : rows) {
    const tcvtlist P = maketable(r.table);
    const keyscan::candidate got = P.scan().longest(r.text);
    EXPECT_EQ(got.length, r.len) << r.label;
    EXPECT_EQ(got.first, r.hit) << r.label;
  }
}

}  // namespace

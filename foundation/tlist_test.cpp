/*
 * Exercises the owning list with records that write their name to a log when destroyed, so a test
 * can read which elements were destroyed, in what order and how often. The log is declared outside
 * the block that holds the list, and is compared after that block ends. Expected stops are caught
 * by stopcode and compared as codes.
 */
#include "foundation/tlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/stoptrap.h"

namespace {

// A record that reports its destruction, shaped like the program's records.
struct trecord : tobject {
  char name;
  // Not owned, so it must outlive the record. Null, as in a record fresh from emplace, keeps the
  // destruction silent.
  std::vector<char>* log;
  ~trecord() override {
    if (log != nullptr) log->push_back(name);
  }
};

template <class L>
void appendnames(L& list, const std::string& names, std::vector<char>* log = nullptr) {
  for (char c : names) {
    auto r = std::make_unique<trecord>();
    r->name = c;
    r->log = log;
    list.append(std::move(r));
  }
}

TEST(TlistTest, KeepsOrderAndDestroysInOrder) {
  std::vector<char> destroyed;
  {
    tlist<trecord> list;
    appendnames(list, "abcde", &destroyed);
    std::string seen;
    list.foreach([&](trecord& r) { seen += r.name; });
    EXPECT_EQ(seen, "abcde");
    EXPECT_EQ(list.count(), 5);
  }
  EXPECT_EQ(destroyed, (std::vector<char>{'a', 'b', 'c', 'd', 'e'}));
}

// Records the list makes itself, zero-filled, come in order among
// those appended, across its blocks, and are destroyed in order with them.
TEST(TlistTest, MadeRecordsKeepOrderAmongAppendedOnes) {
  std::vector<char> destroyed;
  std::string expected;
  {
    tlist<trecord> list;
    // Every seventh record is appended, 86 in all; the other 514 are made by the list, which at
    // 256 a block fill two blocks and start a third.
    for (int k = 0; k < 600; ++k) {
      const char name = static_cast<char>('a' + k % 26);
      if (k % 7 == 0) {
        appendnames(list, std::string(1, name), &destroyed);
      } else {
        trecord& r = list.emplace();
        EXPECT_EQ(r.name, 0);
        EXPECT_EQ(r.log, nullptr);
        r.name = name;
        r.log = &destroyed;
      }
      expected += name;
    }
    std::string seen;
    list.foreach([&](trecord& r) { seen += r.name; });
    EXPECT_EQ(seen, expected);
    // Both lists end with this block, so an element still held by each would appear twice in the
    // log.
    tlist<trecord> moved = std::move(list);
    EXPECT_EQ(moved.count(), 600);
  }
  EXPECT_EQ(std::string(destroyed.begin(), destroyed.end()), expected);
}

TEST(TlistTest, DestroyEmptiesInOrderAndOnlyOnce) {
  std::vector<char> destroyed;
  {
    tlist<trecord> list;
    appendnames(list, "xyz", &destroyed);
    list.destroy();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(destroyed, (std::vector<char>{'x', 'y', 'z'}));
  }
  // The list's destructor has run destroy again by now and must have found nothing left.
  EXPECT_EQ(destroyed.size(), 3u);
}

TEST(TlistTest, AtChecksPosition) {
  tlist<trecord> list;
  appendnames(list, "xyz");
  struct row {
    int position;
    std::optional<int> code;
  } rows[] = {{-1, badposition}, {0, std::nullopt}, {2, std::nullopt}, {3, badposition}};
  for (const row& r : rows) EXPECT_EQ(stopcode([&] { list.at(r.position); }), r.code) << r.position;
  EXPECT_EQ(list.at(2).name, 'z');
}

TEST(TlistTest, FirstThatStopsAtFirstHit) {
  tlist<trecord> list;
  int calls = 0;
  EXPECT_EQ(list.firstthat([&](const trecord&) { return ++calls, true; }), nullptr);
  EXPECT_EQ(calls, 0);
  appendnames(list, "abcb");
  std::string visited;
  const trecord* found = list.firstthat([&](const trecord& r) {
    visited += r.name;
    return r.name == 'b';
  });
  ASSERT_NE(found, nullptr);
  // Addresses are compared because the b at position 3 has the same name.
  EXPECT_EQ(found, &list.at(1));
  EXPECT_EQ(visited, "ab");
}

TEST(TlistTest, HoldsAtMost16380) {
  tlist<trecord> list;
  appendnames(list, std::string(maxcollection, 'r'));
  EXPECT_EQ(list.count(), maxcollection);
  // The full check comes before anything is stored, so the count below is unchanged.
  EXPECT_EQ(stopcode([&] { appendnames(list, "s"); }), listfull);
  EXPECT_EQ(list.count(), maxcollection);
}

}  // namespace

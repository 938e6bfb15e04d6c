#include "foundation/storedtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/records.h"
#include "foundation/tlist.h"

namespace {

// A text on its own and a text in an arena keep the same bytes: the first
// 255, a value of part of the text itself included, and a copy changes apart
// from what it was copied from.
TEST(StoredtextTest, KeepsTheFirst255BytesOnItsOwnAndInAnArena) {
  textarena arena;
  for (const bool inarena : {false, true}) {
    storedtext t;
    if (inarena) t.keepin(arena);
    EXPECT_EQ(t.view(), "");
    // A copy of a text never stored, as a record's copy before it is named.
    const storedtext none = t;
    EXPECT_EQ(none.view(), "");
    t.assign(std::string(300, 'a'));
    EXPECT_EQ(t.view(), std::string(255, 'a'));
    t.assign("hello world");
    EXPECT_EQ(t.view(), "hello world");
    t.assign(t.view().substr(6));
    EXPECT_EQ(t.view(), "world");
    storedtext copy = t;
    t.assign("a longer text than the copy's");
    EXPECT_EQ(copy.view(), "world");
    copy = t;
    t.assign("");
    EXPECT_EQ(copy.view(), "a longer text than the copy's");
    EXPECT_EQ(t.view(), "");
  }
}

// Texts that grow take new room; the texts beside them in the arena keep
// theirs, over more than one block of the arena.
TEST(StoredtextTest, AGrowingTextLeavesItsNeighboursAlone) {
  textarena arena;
  std::vector<storedtext> texts(600);
  for (std::size_t k = 0; k < texts.size(); ++k) {
    texts[k].keepin(arena);
    texts[k].assign(std::to_string(k));
  }
  for (std::size_t k = 0; k < texts.size(); k += 2)
    texts[k].assign(std::string(200, static_cast<char>('a' + k % 26)));
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const std::string want =
        k % 2 == 0 ? std::string(200, static_cast<char>('a' + k % 26)) : std::to_string(k);
    ASSERT_EQ(texts[k].view(), want) << k;
  }
}

// The texts of the records a list makes stay with them when the list moves,
// as a document's lists do when it is handed over.
TEST(StoredtextTest, MadeRecordsKeepTheirTextsWhenTheListMoves) {
  tlist<tline> moved;
  {
    tlist<tline> list;
    for (int k = 0; k < 1000; ++k) list.emplace().info.assign("line " + std::to_string(k));
    moved = std::move(list);
  }
  for (int k = 0; k < 1000; ++k) ASSERT_EQ(moved.at(k).info.view(), "line " + std::to_string(k));
}

}  // namespace

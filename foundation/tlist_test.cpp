#include "foundation/tlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/stoptrap.h"

namespace {

// A record that reports its destruction, shaped like the program's records.
struct trecord : tobject {
  char name;
  std::vector<char>* log;
  ~trecord() override {
    if (log != nullptr) log->push_back(name);
  }
};

struct recordkey {
  static constexpr std::size_t width = 1;
  const unsigned char* operator()(const trecord& r) const {
    return reinterpret_cast<const unsigned char*>(&r.name);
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
    tlist<trecord> list(2, 1);
    appendnames(list, "abcde", &destroyed);
    std::string seen;
    list.foreach([&](trecord& r) { seen += r.name; });
    EXPECT_EQ(seen, "abcde");
    EXPECT_EQ(list.count(), 5);
  }
  EXPECT_EQ(destroyed, (std::vector<char>{'a', 'b', 'c', 'd', 'e'}));
}

TEST(TlistTest, AtChecksPosition) {
  tlist<trecord> list(10, 10);
  appendnames(list, "xyz");
  struct row {
    int position;
    std::optional<int> code;
  } rows[] = {{-1, 213}, {0, std::nullopt}, {2, std::nullopt}, {3, 213}};
  for (const row& r : rows) EXPECT_EQ(stopcode([&] { list.at(r.position); }), r.code) << r.position;
  EXPECT_EQ(list.at(2).name, 'z');
}

TEST(TlistTest, FirstThatStopsAtFirstHit) {
  tlist<trecord> list(10, 10);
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
  EXPECT_EQ(found, &list.at(1));
  EXPECT_EQ(visited, "ab");
}

TEST(TlistTest, FirstThatByKeyByteVisitsOnlyThoseInOrder) {
  tlist<trecord, recordkey> list(10, 10);
  appendnames(list, "abaca");
  std::vector<const trecord*> visited;
  const trecord* found = list.firstthat(0, 'a', [&](const trecord& r) {
    visited.push_back(&r);
    return visited.size() == 3;
  });
  EXPECT_EQ(visited, (std::vector<const trecord*>{&list.at(0), &list.at(2), &list.at(4)}));
  EXPECT_EQ(found, &list.at(4));
  EXPECT_EQ(list.firstthat(0, 'z', [](const trecord&) { return true; }), nullptr);
}

TEST(TlistTest, HoldsAtMost16380) {
  tlist<trecord> list(100, 10);
  appendnames(list, std::string(maxcollection, 'r'));
  EXPECT_EQ(list.count(), maxcollection);
  EXPECT_EQ(stopcode([&] { appendnames(list, "s"); }), 214);
  EXPECT_EQ(list.count(), maxcollection);
}

}  // namespace

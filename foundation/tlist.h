// Records and the ordered lists that own them. Every record derives from
// tobject and is created zero-filled (std::make_unique<T>() value-initialises
// it), then filled by its creator and handed to a list with append. From then
// on the list owns it until the list is destroyed, which destroys every
// element in position order. Lists cannot be copied.
//
// A list holds at most 16,380 elements; appending to a full list stops with
// 214, asking for a position outside it stops with 213, and no memory for a
// record or a larger list stops with 203 (see installstops).
#ifndef FOUNDATION_TLIST_H_
#define FOUNDATION_TLIST_H_

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/runerror.h"

// The common record base; destruction is its only behaviour.
struct tobject {
  virtual ~tobject() = default;
};

inline constexpr int maxcollection = 16380;

// The default for lists whose elements have no key bytes.
struct nokey {
  static constexpr std::size_t width = 0;
};

// An ordered list of T records. When Key is given, Key()(record) points at
// Key::width key bytes of the record, which must not change once appended.
// The list keeps a copy of byte k of every key in one contiguous column per
// k, so that a search for elements with a given byte at k can skip the others
// with memchr while still visiting elements in position order.
template <class T, class Key = nokey>
class tlist {
  static_assert(std::is_base_of_v<tobject, T>);

 public:
  // An empty list with room for `capacity` elements, growing by `step`.
  tlist(int capacity, int step) : step_(step) { reserve(capacity); }
  tlist(tlist&&) = default;
  tlist& operator=(tlist&&) = default;
  ~tlist() {
    for (auto& item : items_) item.reset();
  }

  int count() const { return static_cast<int>(items_.size()); }

  // Puts `record` after the last element. Stops with 214 when full.
  void append(std::unique_ptr<T> record) {
    if (count() == maxcollection) stop(listfull, unit::tlist);
    if (items_.size() == items_.capacity()) reserve(count() + step_);
    if constexpr (Key::width > 0) {
      const unsigned char* key = Key()(*record);
      for (std::size_t k = 0; k < Key::width; ++k) columns_[k].push_back(key[k]);
    }
    items_.push_back(std::move(record));
  }

  // The element at a 0-based position. Stops with 213 outside 0..count()-1.
  T& at(int position) const {
    if (position < 0 || position >= count()) stop(badposition, unit::tlist);
    return *items_[static_cast<std::size_t>(position)];
  }

  // The first element, in position order, for which test(element) holds, or
  // nullptr. test is not called after the first that holds.
  template <class Test>
  T* firstthat(Test&& test) const {
    for (const auto& item : items_)
      if (test(*item)) return item.get();
    return nullptr;
  }

  // As firstthat, over the elements whose key byte k is `byte` only.
  template <class Test>
  T* firstthat(std::size_t k, unsigned char byte, Test&& test) const requires(Key::width > 0) {
    const unsigned char* base = columns_[k].data();
    const unsigned char* end = base + columns_[k].size();
    for (const unsigned char* p = base; p != end; ++p) {
      p = static_cast<const unsigned char*>(
          std::memchr(p, byte, static_cast<std::size_t>(end - p)));
      if (p == nullptr) break;
      T* item = items_[static_cast<std::size_t>(p - base)].get();
      if (test(*item)) return item;
    }
    return nullptr;
  }

  // Calls action(element) on every element in position order.
  template <class Action>
  void foreach(Action&& action) const {
    for (const auto& item : items_) action(*item);
  }

 private:
  void reserve(int capacity) {
    const auto n = static_cast<std::size_t>(std::min(capacity, maxcollection));
    items_.reserve(n);
    for (auto& column : columns_) column.reserve(n);
  }

  int step_;
  std::vector<std::unique_ptr<T>> items_;
  std::array<std::vector<unsigned char>, Key::width> columns_;
};

#endif  // FOUNDATION_TLIST_H_

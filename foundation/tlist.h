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

// An ordered list of T records. When Head is given, Head()(record) is one byte
// that the list keeps beside each element in one contiguous array, so that a
// search for elements with a given head byte can skip the others with memchr
// while still visiting elements in position order.
template <class T, class Head = void>
class tlist {
  static_assert(std::is_base_of_v<tobject, T>);
  static constexpr bool hasheads = !std::is_void_v<Head>;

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
    if constexpr (hasheads) heads_.push_back(Head()(*record));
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

  // As firstthat, over the elements whose head byte is `head` only.
  template <class Test>
  T* firstthat(unsigned char head, Test&& test) const requires hasheads {
    const unsigned char* base = heads_.data();
    const unsigned char* end = base + heads_.size();
    for (const unsigned char* p = base; p != end; ++p) {
      p = static_cast<const unsigned char*>(
          std::memchr(p, head, static_cast<std::size_t>(end - p)));
      if (p == nullptr) break;
      T* item = items_[static_cast<std::size_t>(p - base)].get();
      if (test(*item)) return item;
    }
    return nullptr;
  }

  // Calls action(element) on every element in position order.
  template <class Action>
  void foreach (Action&& action) const {
    for (const auto& item : items_) action(*item);
  }

 private:
  void reserve(int capacity) {
    const auto n = static_cast<std::size_t>(std::min(capacity, maxcollection));
    items_.reserve(n);
    if constexpr (hasheads) heads_.reserve(n);
  }

  int step_;
  std::vector<std::unique_ptr<T>> items_;
  std::vector<unsigned char> heads_;
};

#endif  // FOUNDATION_TLIST_H_

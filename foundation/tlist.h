// The one ordered list that owns records. Elements keep the order they were
// appended in, positions count from 0, and destroying the list destroys every
// element in position order. Lists cannot be copied.
//
// A list holds at most 16,380 elements; appending to a full list stops with
// 214, asking for a position outside it stops with 213, and no memory for a
// record or a larger list stops with 203 (see installstops,
// foundation/process.h).
#ifndef FOUNDATION_TLIST_H_
#define FOUNDATION_TLIST_H_

#include <charconv>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/records.h"
#include "foundation/runerror.h"

inline constexpr int maxcollection = 16380;

template <class T>
class tlist {
  static_assert(std::is_base_of_v<tobject, T>);

 public:
  // `what` names the elements in the reason a full list stops with.
  explicit tlist(std::string_view what = "elements") : what_(what) {}
  tlist(tlist&& other) noexcept { *this = std::move(other); }
  tlist& operator=(tlist&& other) noexcept {
    if (this == &other) return *this;
    destroy();
    what_ = other.what_;
    items_ = std::move(other.items_);
    owned_ = std::move(other.owned_);
    blocks_ = std::move(other.blocks_);
    texts_ = std::move(other.texts_);
    used_ = std::exchange(other.used_, blocksize);
    return *this;
  }
  ~tlist() { destroy(); }

  int count() const { return static_cast<int>(items_.size()); }

  // Puts `record` after the last element. Stops with 214 when full, naming
  // `line` of the file `name` being read, when given.
  void append(std::unique_ptr<T> record, std::string_view name = {}, long line = 0) {
    if (count() == maxcollection) stop(listfull, stopsite::appendfull, fullreason(name, line));
    // The room first, so that the record is never owned by no one.
    makeroom();
    keep(record.release(), true);
  }

  // Puts a new record, zero-filled as std::make_unique<T>() makes one, after
  // the last element, and gives it to be filled. It is made in the list's
  // own storage, blocks of many records: a document's lines come by the
  // thousand, and an allocation each would cost more than filling them. A
  // text record keeps its text in the list's arena. Stops as append does.
  T& emplace(std::string_view name = {}, long line = 0) {
    T* record = std::construct_at(place(name, line));
    keep(record, false);
    if constexpr (hastexts) {
      if (!texts_) texts_ = std::make_unique<textarena>();
      keeptextsin(*texts_, *record);
    }
    return *record;
  }

  // The element at a 0-based position. Stops with 213 outside 0..count()-1.
  T& at(int position) const {
    if (position < 0 || position >= count())
      stop(badposition, stopsite::atoutside,
           {.text = "internal error: a list position outside the list"});
    return *items_[static_cast<std::size_t>(position)];
  }

  // The first element, in position order, for which test(element) holds, or
  // nullptr. test is not called after the first that holds.
  template <class Test>
  T* firstthat(Test&& test) const {
    for (T* item : items_)
      if (test(*item)) return item;
    return nullptr;
  }

  // Calls action(element) on every element in position order.
  template <class Action>
  void foreach(Action&& action) const {
    for (T* item : items_) action(*item);
  }

  // Destroys every element in position order, then the storage; the list is
  // empty afterwards.
  void destroy() {
    for (std::size_t k = 0; k < items_.size(); ++k) {
      if (owned_[k]) {
        delete items_[k];
      } else {
        std::destroy_at(items_[k]);
      }
    }
    std::vector<T*>().swap(items_);
    std::vector<bool>().swap(owned_);
    for (T* block : blocks_) std::allocator<T>().deallocate(block, blocksize);
    blocks_.clear();
    texts_.reset();
    used_ = blocksize;
  }

 private:
  // "more than 16,380 body lines".
  stopreason fullreason(std::string_view name, long line) const {
    static char text[64];
    std::size_t n = 0;
    const auto put = [&](std::string_view s) {
      for (char c : s)
        if (n < sizeof text) text[n++] = c;
    };
    put("more than ");
    char digits[12];
    const auto count = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, maxcollection).ptr - digits);
    for (std::size_t k = 0; k < count; ++k) {
      if (k > 0 && (count - k) % 3 == 0) put(",");
      put({&digits[k], 1});
    }
    put(" ");
    put(what_);
    return {.name = name, .line = line, .text = std::string_view(text, n)};
  }

  // Room for the next element in the last block, a new block when it is
  // full. Stops when the list is.
  T* place(std::string_view name, long line) {
    if (count() == maxcollection) stop(listfull, stopsite::appendfull, fullreason(name, line));
    if (used_ == blocksize) {
      blocks_.push_back(std::allocator<T>().allocate(blocksize));
      used_ = 0;
    }
    return blocks_.back() + used_++;
  }

  // Room for one more element, in both vectors, so that an element is never
  // held half.
  void makeroom() {
    if (items_.size() < items_.capacity()) return;
    items_.reserve(2 * items_.size() + 16);
    owned_.reserve(items_.capacity());
  }
  // Puts `record` last; `owned` for one appended whole, which is deleted
  // with the list, where one made in a block is only destroyed, the block
  // released with the list.
  void keep(T* record, bool owned) {
    makeroom();
    items_.push_back(record);
    owned_.push_back(owned);
  }
  static constexpr std::size_t blocksize = 256;
  // Whether the records hold texts, which those made here keep in texts_.
  static constexpr bool hastexts = requires(textarena & arena, T& record) {
    keeptextsin(arena, record);
  };

  std::string_view what_;
  // The elements, and which were appended whole: a bit each rather than a
  // deleter beside every pointer, as a document holds thousands.
  std::vector<T*> items_;
  std::vector<bool> owned_;
  std::vector<T*> blocks_;
  std::size_t used_ = blocksize;  // records made in the last block
  // The texts of the records made here; apart, so that they stay where they
  // are when the list moves.
  std::unique_ptr<textarena> texts_;
};

#endif  // FOUNDATION_TLIST_H_

// The conversion table: the owning list of tcvt entries in file order, plus a
// copy of every key byte in one contiguous column per key position. A lookup
// that needs byte b at position k scans that column with memchr and visits
// only the entries holding b there, still first to last, so it finds exactly
// the entry a plain scan in table order finds. Entries cannot be changed once
// appended (the table hands out const references only), so the columns always
// agree with the keys.
#ifndef CONVERSION_TCVTLIST_H_
#define CONVERSION_TCVTLIST_H_

#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/records.h"
#include "foundation/tlist.h"

class tcvtlist {
 public:
  tcvtlist() = default;
  tcvtlist(tcvtlist&&) = default;
  tcvtlist& operator=(tcvtlist&&) = default;

  int count() const { return entries_.count(); }

  // Puts `convt` after the last entry. Stops as the list does (214, 203).
  void append(std::unique_ptr<tcvt> convt) {
    const tcvt& entry = *convt;
    entries_.append(std::move(convt));
    for (std::size_t k = 0; k < maxkey; ++k) columns_[k].push_back(entry.inp.data[k]);
  }

  // The entry at a 0-based position. Stops with 213 outside the table.
  const tcvt& at(int position) const { return entries_.at(position); }

  // The first entry, in table order, for which test(entry) holds, or nullptr.
  template <class Test>
  const tcvt* firstthat(Test&& test) const {
    return entries_.firstthat(std::forward<Test>(test));
  }

  // As firstthat, visiting only the entries whose key byte k is `byte`.
  template <class Test>
  const tcvt* firstthat(std::size_t k, unsigned char byte, Test&& test) const {
    const unsigned char* base = columns_[k].data();
    const unsigned char* end = base + columns_[k].size();
    for (const unsigned char* p = base; p != end; ++p) {
      p = static_cast<const unsigned char*>(
          std::memchr(p, byte, static_cast<std::size_t>(end - p)));
      if (p == nullptr) break;
      const tcvt& entry = entries_.at(static_cast<int>(p - base));
      if (test(entry)) return &entry;
    }
    return nullptr;
  }

  template <class Action>
  void foreach(Action&& action) const {
    entries_.foreach([&action](const tcvt& entry) { action(entry); });
  }

  // Destroys every entry in table order; the table is empty afterwards.
  void destroy() {
    entries_.destroy();
    for (auto& column : columns_) std::vector<unsigned char>().swap(column);
  }

 private:
  tlist<tcvt> entries_;
  std::array<std::vector<unsigned char>, maxkey> columns_;
};

#endif  // CONVERSION_TCVTLIST_H_

// The conversion table: the owning list of tcvt entries in file order, and
// what lets the converter's lookup skip entries that cannot match while still
// visiting the rest first to last, so that it finds exactly the entry a plain
// scan in table order finds:
//
// - for each byte, the first and the last entry whose key begins with it: no
//   entry outside that range can match a text beginning with the byte, and
//   the first entry of the range is the one-byte candidate's entry;
// - a copy of every key byte, one contiguous column per key position; the
//   lookup compares the text's next bytes with the columns 64 entries at a
//   time (16 a compare with SSE2, a plain loop elsewhere), a column at a
//   time, until none of the 64 agrees;
// - for each span of 256 entries, the set of bytes their keys begin with, so
//   a span none of whose keys begins with the text's byte is passed over with
//   one test; and the bytes that begin a key are found in a text 16 at a
//   time while keys begin with at most 8 distinct bytes.
//
// Entries cannot be changed once appended (the table hands out const
// references only), so these always agree with the keys.
#ifndef CONVERSION_TCVTLIST_H_
#define CONVERSION_TCVTLIST_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/records.h"
#include "foundation/tlist.h"

// A set of byte values.
class byteset {
 public:
  void add(unsigned char b) { bits_[b >> 6] |= std::uint64_t{1} << (b & 63); }
  bool has(unsigned char b) const { return (bits_[b >> 6] >> (b & 63)) & 1; }

 private:
  std::array<std::uint64_t, 4> bits_{};
};

// True when byte k of st equals byte k of the entry's 20-byte key field for
// every k of st: the key begins with st, and a 0 byte of st past the key's
// end also compares equal.
inline bool match(const tcvt& cvtp, std::string_view st) {
  for (std::size_t k = 0; k < st.size(); ++k)
    if (static_cast<unsigned char>(st[k]) != cvtp.inp.data[k]) return false;
  return true;
}

class tcvtlist {
 public:
  tcvtlist() = default;
  tcvtlist(tcvtlist&&) = default;
  tcvtlist& operator=(tcvtlist&&) = default;

  int count() const { return entries_.count(); }

  // Puts `convt` after the last entry. Stops as the list does (214, 203).
  void append(std::unique_ptr<tcvt> convt);

  // The entry at a 0-based position. Stops with 213 outside the table.
  const tcvt& at(int position) const { return entries_.at(position); }

  // True when some key begins with b: a one-byte candidate b finds an entry.
  bool beginskey(unsigned char b) const { return firstrange_[b].lo != firstrange_[b].hi; }

  // Marks the positions below n (at most 256) of `text` whose byte begins a
  // key: bit k % 64 of marks[k / 64]. `text` must be readable 16 bytes past
  // n.
  using positions = std::array<std::uint64_t, 4>;
  void markkeybytes(const unsigned char* text, std::size_t n, positions& marks) const;

  // The greedy candidate at `text`, which holds `avail` bytes (1 to 20): its
  // length, the largest L for which some key begins with the first L bytes,
  // or 0 when no key begins with the first byte; and in `hit` the position of
  // the first entry in table order whose key begins with those L bytes. One
  // scan in table order gives what lengthening the candidate one byte at a
  // time, with a lookup for each length, gives.
  std::size_t longest(const unsigned char* text, std::size_t avail, int& hit) const;

  template <class Test>
  const tcvt* firstthat(Test&& test) const {
    return entries_.firstthat(std::forward<Test>(test));
  }

  template <class Action>
  void foreach(Action&& action) const {
    entries_.foreach([&action](const tcvt& entry) { action(entry); });
  }

  // Destroys every entry in table order; the table is empty afterwards.
  void destroy();

 private:
  static constexpr int spanbits = 8;
  // Bytes past the last entry in every column, so that the 64 entries from
  // any entry on can be read.
  static constexpr int padding = 64;

  tlist<tcvt> entries_{"table entries"};
  std::array<std::vector<unsigned char>, maxkey> columns_;
  std::vector<byteset> spanfirsts_;
  // The entries from the first to the last whose key begins with a byte,
  // [lo, hi); empty when no key does.
  struct range {
    int lo = 0;
    int hi = 0;
  };
  std::array<range, 256> firstrange_{};
  // How many distinct bytes keys begin with, and the first few of them, each
  // repeated over 16 lanes: while there are few enough, a block of text is
  // compared with each of them.
  static constexpr std::size_t fewfirsts = 8;
  std::size_t distinctfirsts_ = 0;
  std::array<std::array<unsigned char, 16>, fewfirsts> firstlanes_{};
};

#endif  // CONVERSION_TCVTLIST_H_

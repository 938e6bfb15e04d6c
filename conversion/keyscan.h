// The converter's scan of the conversion table. It finds what the greedy
// rule finds with a plain scan in table order (find), and skips only entries
// that cannot match:
//
// - for each byte, the first and the last entry whose key begins with it: no
//   entry outside that range can match a text beginning with the byte, and
//   the first entry of the range is the one-byte candidate's entry; and the
//   same for each first two bytes of the key field (the second 0 for a
//   one-byte key), so that a table of many UTF-8 characters sharing a first
//   byte is scanned only where the second agrees too;
// - every key position of every entry in a column of its own, so the text's
//   next bytes are compared with 64 entries at a time, 16 a compare with
//   SSE2 (a plain loop elsewhere), until none of the 64 agrees;
// - for each block of 64 entries, a set of its key fields' first two bytes
//   (hashed to one of 256), so a block none of whose keys begins with the
//   text's two bytes is passed over;
// - the bytes of a text that begin no key are passed over 16 at a time while
//   keys begin with at most 8 distinct bytes, or at most 8 distinct ASCII
//   bytes (a byte of 128 and above is then looked up), and copied in runs.
//
// Every read past the end of a column or of a text falls in a margin this
// file keeps itself; callers hand over string views and get exact results.
#ifndef CONVERSION_KEYSCAN_H_
#define CONVERSION_KEYSCAN_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records.h"

class keyscan {
 public:
  // Adds `entry`, which comes after every entry added before it.
  void add(const tcvt& entry);

  // True when some key begins with b: a one-byte candidate b finds an entry.
  bool beginskey(unsigned char b) const { return firstrange_[b].lo != firstrange_[b].hi; }
  // True when b can be part of a candidate: a byte of some key, or 0, which
  // a key's padding matches. A text converts alike in parts split before
  // any other byte, since no candidate reaches over it.
  bool incandidate(unsigned char b) const { return b == 0 || keybytes_[b]; }

  // Converts `text` by the greedy rule into `out`, which is resized to the
  // result. Appends to `unconverted` the position in the result of every
  // byte of 128 and above that was copied rather than given by the table.
  void convert(std::string_view text, std::string& out,
               std::vector<std::size_t>& unconverted) const;

 private:
  // Entries are compared 64 at a time; the columns hold this much past the
  // last entry.
  static constexpr int block = 64;
  static constexpr std::size_t fewfirsts = 8;
  // Texts and results are kept with this many bytes past their end, so that
  // 16-byte loads and 32-byte copies never leave them.
  static constexpr std::size_t slack = 32;

  struct range {
    int lo = 0;
    int hi = 0;
    // The longest key among the entries (kept for the ranges by two bytes).
    std::size_t longest = 0;
  };
  std::size_t longestat(const unsigned char* text, std::size_t avail, int& first) const;
  void markkeybytes(const unsigned char* text, std::size_t n,
                    std::array<std::uint64_t, 4>& marks) const;
  void run(const unsigned char* T, std::size_t n, std::string& out,
           std::vector<std::size_t>& unconverted) const;

  int count_ = 0;
  std::array<std::vector<unsigned char>, maxkey> columns_;
  std::vector<std::uint8_t> lengths_;
  // Each entry's replacement: where it begins in texts_, and its length.
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint8_t> sizes_;
  std::string texts_;
  // The first two bytes of the key fields of each block of entries, hashed,
  // 4 x 64 bits.
  static unsigned char pairhash(unsigned char b0, unsigned char b1) {
    return static_cast<unsigned char>(b0 * 67 + b1);
  }
  std::vector<std::array<std::uint64_t, 4>> blockpairs_;
  // The entries from the first to the last whose key begins with a byte,
  // [lo, hi); empty when no key does.
  std::array<range, 256> firstrange_{};
  // For each byte keys begin with, 1 + where its ranges by the second byte
  // of the key field are in second_.
  std::array<std::uint16_t, 256> secondof_{};
  std::vector<std::array<range, 256>> second_;
  std::array<bool, 256> keybytes_{};
  // How many distinct bytes keys begin with, and the first few of them, each
  // repeated over 16 lanes; the same of the ASCII ones; whether any key
  // begins with a byte of 128 and above.
  std::size_t distinctfirsts_ = 0;
  std::array<std::array<unsigned char, 16>, fewfirsts> firstlanes_{};
  std::size_t asciifirsts_ = 0;
  std::array<std::array<unsigned char, 16>, fewfirsts> asciilanes_{};
  bool highfirsts_ = false;
};

#endif  // CONVERSION_KEYSCAN_H_

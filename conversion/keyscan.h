// The converter's scan of the conversion table. It finds what the greedy
// rule finds with a plain scan in table order (find), and skips only entries
// that cannot match:
//
// - for each byte, the first and the last entry whose key begins with it: no
//   entry outside that range can match a text beginning with the byte, and
//   the first entry of the range is the one-byte candidate's entry;
// - every key position of every entry in a column of its own, so the text's
//   next bytes are compared with 64 entries at a time, 16 a compare with
//   SSE2 (a plain loop elsewhere), until none of the 64 agrees;
// - for each span of 256 entries, the set of bytes its keys begin with, so a
//   span none of whose keys begins with the text's byte is passed over;
// - the bytes of a text that begin no key are passed over 16 at a time while
//   keys begin with at most 8 distinct bytes, and copied in runs.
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
  static constexpr int spanbits = 8;
  static constexpr std::size_t fewfirsts = 8;
  // Texts and results are kept with this many bytes past their end, so that
  // 16-byte loads and 32-byte copies never leave them.
  static constexpr std::size_t slack = 32;

  struct range {
    int lo = 0;
    int hi = 0;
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
  // The bytes that keys of each span of entries begin with, 4 x 64 bits.
  std::vector<std::array<std::uint64_t, 4>> spanfirsts_;
  // The entries from the first to the last whose key begins with a byte,
  // [lo, hi); empty when no key does.
  std::array<range, 256> firstrange_{};
  std::array<bool, 256> keybytes_{};
  // How many distinct bytes keys begin with, and the first few of them, each
  // repeated over 16 lanes.
  std::size_t distinctfirsts_ = 0;
  std::array<std::array<unsigned char, 16>, fewfirsts> firstlanes_{};
};

#endif  // CONVERSION_KEYSCAN_H_

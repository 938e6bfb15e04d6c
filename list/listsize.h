// What a list takes on the calculator: the size and checksum its BYTES
// command shows for the list it holds, and the memory receiving it needs.
#ifndef LIST_LISTSIZE_H_
#define LIST_LISTSIZE_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/listformat.h"
#include "list/stringlist.h"

// What the calculator's BYTES command shows for a list of strings: its size
// in nibbles (bytes are half of them) and its checksum, the calculator's
// nibble CRC from the list prolog to the list end.
struct objectsize {
  std::size_t nibbles = 0;
  std::uint16_t crc = 0;
  void operator()(unsigned nibble) {
    ++nibbles;
    crc = static_cast<std::uint16_t>((crc >> 4) ^ (((crc ^ nibble) & 0xF) * 0x1081));
  }
  // The two nibbles of each code, the low one first, two codes at a time.
  void codes(std::string_view text) {
    nibbles += 2 * text.size();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // In a local: a member could be aliased by the codes read.
    unsigned c = crc;
    std::size_t k = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight codes a load, the first in the low byte.
      for (; k + 8 <= n; k += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + k, 8);
        c = pairsteps[c ^ (word & 0xFFFF)];
        c = pairsteps[c ^ (word >> 16 & 0xFFFF)];
        c = pairsteps[c ^ (word >> 32 & 0xFFFF)];
        c = pairsteps[c ^ (word >> 48)];
      }
    }
    for (; k + 2 <= n; k += 2) c = pairsteps[c ^ (p[k] | static_cast<unsigned>(p[k + 1]) << 8)];
    if (k < n) c = (c >> 8) ^ bytesteps[(c ^ p[k]) & 0xFF];
    crc = static_cast<std::uint16_t>(c);
  }

 private:
  // Four nibble steps at once: each is linear and takes the checksum's low
  // nibble with the next of the text, so four of them, which shift the
  // whole checksum out, leave a function of the checksum and two codes
  // combined: P[x] is four steps from x with nibbles of 0.
  static constexpr std::array<std::uint16_t, 65536> pairsteps = [] {
    std::array<std::uint16_t, 65536> steps{};
    for (unsigned x = 0; x < 65536; ++x) {
      unsigned c = x;
      for (int k = 0; k < 4; ++k) c = (c >> 4) ^ ((c & 0xF) * 0x1081);
      steps[x] = static_cast<std::uint16_t>(c);
    }
    return steps;
  }();
  // Two nibble steps at once: with x the low byte of the checksum and the
  // code combined, the first step leaves (crc >> 4) ^ T[x & F], T[n] =
  // n * 1081h, and the second takes its low nibble with the high one of x.
  static constexpr std::array<std::uint16_t, 256> bytesteps = [] {
    std::array<std::uint16_t, 256> steps{};
    for (unsigned x = 0; x < 256; ++x) {
      const unsigned first = (x & 0xF) * 0x1081;
      steps[x] = static_cast<std::uint16_t>((first >> 4) ^ ((((x >> 4) ^ first) & 0xF) * 0x1081));
    }
    return steps;
  }();
};
template <class Strings>
objectsize measure(const Strings& held) {
  objectsize size;
  fieldnibbles(listprolog, size);
  for (const auto& text : held) stringnibbles(text, size);
  fieldnibbles(listend, size);
  return size;
}

// The memory a 48 without a card has for receiving a list by Kermit, as
// measured on the 48SX rev. J and the 48GX rev. R. A list in the transfer
// or the escaped form takes its transfer form's bytes and 9 a string while
// it is read (the escaped form's codes are translated as they arrive); a
// binary list takes its file's bytes. The edge moves with the lines'
// lengths and the form by up to about 150 bytes (long lines and the escaped
// form's codes are refused sooner): each limit is one below the least need
// seen refused, so a list just below it may fit though warned of, and none
// is refused unwarned. A 48SX rev. A takes about 6 bytes more.
struct receivelimit {
  std::size_t sx;
  std::size_t gx;
};
inline constexpr receivelimit transferlimit{29'651, 127'354};
inline constexpr receivelimit binarylimit{29'866, 127'582};
constexpr receivelimit receivelimitof(listform form) {
  return form == listform::binary ? binarylimit : transferlimit;
}

// The memory a list in `form` needs while it is received, counted string by
// string from the characters the calculator shows for each.
class memorycount {
 public:
  explicit memorycount(listform form) : form_(form) {}
  // Counts a string `shown` characters wide (shownwidth(text, form)).
  void add(std::size_t shown) {
    shown_ += shown;
    ++strings_;
  }
  std::size_t total() const;

 private:
  listform form_;
  std::size_t shown_ = 0;
  std::size_t strings_ = 0;
};
std::size_t memoryneeded(const stringlist& list, listform form);

// No 48 gives one object more memory than a 48SX with two 128 KB cards
// merged; a string takes at least 5 bytes (its prolog and length), so no
// calculator holds a list of more strings. A string's 5-nibble length field
// counts itself and two nibbles a character.
inline constexpr std::size_t largestmemory = std::size_t{32 + 2 * 128} * 1024;
inline constexpr std::size_t maxheldstrings = largestmemory / 5;
inline constexpr std::size_t maxstringlength = (0xFFFFF - 5) / 2;
// Nor does any take a list file longer than such a list written with every
// character at its longest, "\" and three digits (a string's quotes and
// line end take fewer bytes than its 5 of memory).
inline constexpr std::size_t largestlistfile = 4 * largestmemory;

// Which calculator can receive a list in `form` that needs `memory`, as
// the preview says it.
std::string receivers(std::size_t memory, listform form);

#endif  // LIST_LISTSIZE_H_

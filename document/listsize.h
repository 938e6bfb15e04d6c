// What a list takes on the calculator: the size and checksum its BYTES
// command shows for the list it holds, and the memory receiving it needs.
#ifndef DOCUMENT_LISTSIZE_H_
#define DOCUMENT_LISTSIZE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/listformat.h"

// What the calculator's BYTES command shows for a list of strings: its size
// in nibbles (bytes are half of them) and its checksum, the calculator's
// nibble CRC from the list prolog to the list end.
struct objectsize {
  std::size_t nibbles = 0;
  std::uint16_t crc = 0;
  void put(unsigned nibble) {
    ++nibbles;
    crc = static_cast<std::uint16_t>((crc >> 4) ^ (((crc ^ nibble) & 0xF) * 0x1081));
  }
};
template <class Strings>
objectsize measure(const Strings& held) {
  objectsize size;
  const auto put = [&](unsigned n) { size.put(n); };
  fieldnibbles(listprolog, put);
  for (const auto& text : held) stringnibbles(text, put);
  fieldnibbles(listend, put);
  return size;
}

// The memory a list takes while a 48GX or 48SX without a card receives it
// in the transfer form, as measured: the file's bytes and 9 a string. About
// this much fits.
inline constexpr std::size_t gxmemory = 128000;
inline constexpr std::size_t sxmemory = 29000;
std::size_t memoryneeded(const stringlist& list);

// No 48 gives one object more memory than a 48SX with two 128 KB cards
// merged; a string takes at least 5 bytes (its prolog and length), so no
// calculator holds a list of more strings. A string's 5-nibble length field
// counts itself and two nibbles a character.
inline constexpr std::size_t largestmemory = std::size_t{32 + 2 * 128} * 1024;
inline constexpr std::size_t maxheldstrings = largestmemory / 5;
inline constexpr std::size_t maxstringlength = (0xFFFFF - 5) / 2;

// Which calculator can receive a list that needs `memory`, as the preview
// says it.
std::string receivers(std::size_t memory);

#endif  // DOCUMENT_LISTSIZE_H_

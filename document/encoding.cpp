#include "document/encoding.h"

#include <cstdint>
#include <cstring>

#include "foundation/utf8.h"

void encodingcheck::add(std::string_view piece, long line) {
  for (std::size_t k = 0; k < piece.size(); ++k) {
    // Outside a character, ASCII is passed over 8 bytes at a time.
    if (waiting_ == 0) {
      std::uint64_t word;
      while (k + 8 <= piece.size() &&
             (std::memcpy(&word, piece.data() + k, 8), (word & 0x8080808080808080u) == 0))
        k += 8;
      if (k == piece.size()) break;
    }
    const auto b = static_cast<unsigned char>(piece[k]);
    if (b < 0x80 && waiting_ == 0) continue;
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) doc_.windows1252 = false;
    if (waiting_ > 0 && iscontinuation(b)) {
      --waiting_;
      continue;
    }
    if (waiting_ > 0) foreign(lead_, line);
    waiting_ = 0;
    const std::size_t n = utf8length(b);
    if (n == 0) {
      foreign(b, line);
    } else if (n > 1) {
      lead_ = b;
      waiting_ = n - 1;
    }
  }
}

void encodingcheck::endline(long line) {
  if (waiting_ > 0) foreign(lead_, line);
  waiting_ = 0;
}

void encodingcheck::foreign(unsigned char b, long line) {
  if (doc_.foreignline != 0) return;
  doc_.foreignline = line;
  doc_.foreignbyte = b;
}

#include "list/listwriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/byteclass.h"
#include "list/listreader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// What the escaped form writes for each byte: most bytes as they are; a
// double quote mended, a backslash doubled, a code of 128 and above as the
// calculator's two-character code or three digits, after a backslash.
struct escapebytes {
  char bytes[4];
  std::size_t size;
};
constexpr auto escapes = [] {
  std::array<escapebytes, 256> e{};
  for (int b = 0; b < 128; ++b) e[static_cast<std::size_t>(b)] = {{static_cast<char>(b)}, 1};
  e[quote] = {{'\'', '\''}, 2};
  e['\\'] = {{'\\', '\\'}, 2};
  for (int b = 128; b < 256; ++b) {
    const std::string_view m = mnemonicof(static_cast<unsigned char>(b));
    e[static_cast<std::size_t>(b)] =
        m.empty()
            ? escapebytes{{'\\', static_cast<char>('0' + b / 100),
                           static_cast<char>('0' + b / 10 % 10), static_cast<char>('0' + b % 10)},
                          4}
            : escapebytes{{'\\', m[0], m[1]}, 3};
  }
  return e;
}();

// The most bytes the transfer form writes for n bytes between its quotes:
// an escape takes at most 4 bytes a byte, and the escaped form's blocks 16
// more.
constexpr std::size_t transferroom(std::size_t n) { return 4 * n + 16; }

// Writes at p what the transfer form writes of `text` between its quotes;
// `escape` makes it the calculator's own 7-bit form. `lacks` is what the
// text is known not to hold. p has transferroom(text.size()) bytes; gives
// the end of what it wrote.
char* puttransfertext(char* p, std::string_view text, bool escape, std::uint8_t lacks) {
  const auto put = [&p](std::string_view bytes) {
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    p += bytes.size();
  };
  // What the text lacks is not looked for.
  const auto lacking = [&](std::uint8_t kind, char byte) {
    return (lacks & kind) != 0 || text.find(byte) == std::string_view::npos;
  };
  std::size_t from = 0;
  if (escape) {
    // A text of ASCII without a quote or a backslash is written as it is.
    if (!holdshigh(text) && lacking(lacksquote, quote) && lacking(lacksbackslash, '\\')) {
      put(text);
      return p;
    }
    // Every byte's escape, 4 bytes copied and as many kept as it has; the
    // bytes written as they are, 16 at a time. In a block of 16 that holds
    // escapes, each run of plain bytes is copied whole from the block, 16
    // bytes of which as many are kept.
    std::size_t k = 0;
#if defined(__SSE2__)
    for (; k + 16 <= text.size(); k += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
      const auto escaped = static_cast<unsigned>(
          _mm_movemask_epi8(x) |
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(quote)),
                                         _mm_cmpeq_epi8(x, _mm_set1_epi8('\\')))));
      alignas(16) char block[32] = {};
      _mm_store_si128(reinterpret_cast<__m128i*>(block), x);
      std::size_t plain = 0;
      for (unsigned m = escaped; m != 0; m &= m - 1) {
        const auto at = static_cast<std::size_t>(__builtin_ctz(m));
        std::memcpy(p, block + plain, 16);
        p += at - plain;
        const escapebytes& e = escapes[static_cast<unsigned char>(block[at])];
        std::memcpy(p, e.bytes, 4);
        p += e.size;
        plain = at + 1;
      }
      std::memcpy(p, block + plain, 16);
      p += 16 - plain;
    }
#endif
    for (; k < text.size(); ++k) {
      const escapebytes& e = escapes[static_cast<unsigned char>(text[k])];
      std::memcpy(p, e.bytes, 4);
      p += e.size;
    }
    return p;
  }
  // A text without a quote or a backslash is written as it is.
  if ((lacks & lacksbackslash) != 0 && (lacks & lacksquote) != 0) {
    put(text);
    return p;
  }
  // The next quote is looked for again only once it is passed; a backslash
  // only up to it.
  std::size_t q = (lacks & lacksquote) != 0 ? text.size() : std::min(text.find(quote), text.size());
  for (;;) {
    if (q < from) q = std::min(text.find(quote, from), text.size());
    const std::size_t k = std::min(text.substr(0, q).find('\\', from), q);
    if (k == text.size()) break;
    put(text.substr(from, k - from));
    from = k + 1;
    if (text[k] == quote) {
      put(mendedquote);
      continue;
    }
    // The calculator reads the codes left to right; one that would end the
    // string gets its backslash doubled, anything else stays.
    if (endsstring(text, k)) {
      put("\\\\");
    } else {
      unsigned char code = 0;
      const std::size_t n = std::max<std::size_t>(backslashcode(text, k, code), 1);
      put(text.substr(k, n));
      from = k + n;
    }
  }
  put(text.substr(from));
  return p;
}

void writetransfer(textfile& outf, const stringlist& list, bool escape) {
  outf.writetext(transferheader);
  outf.writebyte(lf);
  outf.writetext(listopen);
  outf.endwrite();
  // Each string and its line end are written in place in the output.
  static constexpr char close[] = {quote, static_cast<char>(cr), static_cast<char>(lf)};
  list.walk([&](std::span<const liststring> block) {
    for (const liststring& s : block) {
      char* const room = outf.writeroom(1 + transferroom(s.text.size()) + sizeof close);
      char* p = room;
      *p++ = quote;
      p = puttransfertext(p, s.text, escape, s.lacks);
      std::memcpy(p, close, sizeof close);
      p += sizeof close;
      outf.wrote(static_cast<std::size_t>(p - room));
      outf.endwrite();
    }
  });
  outf.writetext(listclose);
  outf.writelineend();
  outf.endwrite();
}

// Nibbles into bytes, the low one first, kept until a statement writes
// them; a byte is complete once both its nibbles are known.
class nibbles {
 public:
  void operator()(unsigned n) {
    if (half_) {
      bytes_ += static_cast<char>(low_ | (n & 0xF) << 4);
    } else {
      low_ = n & 0xF;
    }
    half_ = !half_;
  }
  // Codes as two nibbles each, the low one first: when the nibbles are
  // byte-aligned, the codes' own bytes.
  void codes(std::string_view text) {
    if (!half_) {
      bytes_.append(text);
      return;
    }
    // Half a byte behind, the codes are their bytes shifted by a nibble:
    // 8 at a time as one little-endian word.
    const std::size_t start = bytes_.size();
    bytes_.resize(start + text.size());
    char* out = bytes_.data() + start;
    std::size_t k = 0;
    if constexpr (std::endian::native == std::endian::little) {
      for (; k + 8 <= text.size(); k += 8) {
        std::uint64_t x;
        std::memcpy(&x, text.data() + k, 8);
        const std::uint64_t y = x << 4 | low_;
        low_ = static_cast<unsigned>(x >> 60);
        std::memcpy(out + k, &y, 8);
      }
    }
    for (; k < text.size(); ++k) {
      const auto code = static_cast<unsigned char>(text[k]);
      out[k] = static_cast<char>(low_ | (code & 0xFu) << 4);
      low_ = code >> 4u;
    }
  }
  // The last odd nibble, padded with 0.
  void finish() {
    if (half_) (*this)(0);
  }
  // Writes the complete bytes as one statement.
  void write(textfile& outf) {
    outf.writetext(bytes_);
    outf.endwrite();
    bytes_.clear();
  }

 private:
  std::string bytes_;
  unsigned low_ = 0;
  bool half_ = false;
};

void writebinary(textfile& outf, const stringlist& list) {
  nibbles out;
  outf.writetext(binaryheader);
  fieldnibbles(listprolog, out);
  out.write(outf);
  list.walk([&](std::span<const liststring> block) {
    for (const liststring& s : block) {
      stringnibbles(s.text, out);
      out.write(outf);
    }
  });
  fieldnibbles(listend, out);
  out.finish();
  out.write(outf);
}

}  // namespace

void writelist(textfile& outf, const stringlist& list, listform form) {
  if (form == listform::binary) {
    writebinary(outf, list);
  } else {
    writetransfer(outf, list, form == listform::escaped);
  }
}

std::string calculatortext(std::string_view text, listform form) {
  if (form == listform::binary) return std::string(text);
  std::string written(transferroom(text.size()), '\0');
  written.resize(static_cast<std::size_t>(
      puttransfertext(written.data(), text, form == listform::escaped, 0) - written.data()));
  return received(written, 3);
}

#include "source/linechecks.h"

#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/utf8.h"
#include "foundation/warnings.h"

namespace {

// The position of the first control byte (below 0x20, or DEL) of `text` at
// or after `at`, or text.size(); 16 bytes at a time (8 without SSE2), as
// most texts have none.
std::size_t nextcontrol(std::string_view text, std::size_t at) {
  std::size_t k = at;
#if defined(__SSE2__)
  const __m128i below = _mm_set1_epi8(0x1F);
  const __m128i del = _mm_set1_epi8(0x7F);
  const auto controls = [&](std::size_t from) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
    // x <= 0x1F exactly when the smaller of x and 0x1F is x.
    return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, below), x),
                                          _mm_cmpeq_epi8(x, del))) != 0;
  };
  for (; k + 16 <= text.size(); k += 16)
    if (controls(k)) break;
  // The last few bytes with the 16 that end the text, the rest of them seen.
  if (k < text.size() && k + 16 > text.size() && text.size() - at >= 16 &&
      !controls(text.size() - 16))
    return text.size();
#else
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t highs = 0x8080808080808080u;
  for (; k + 8 <= text.size(); k += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + k, 8);
    const std::uint64_t del = x ^ (0x7F * ones);
    // A byte below 0x20, or a DEL, among the 8 (or a byte after one).
    if ((((x - 0x20 * ones) & ~x) | ((del - ones) & ~del)) & highs) break;
  }
#endif
  for (; k < text.size(); ++k) {
    const auto b = static_cast<unsigned char>(text[k]);
    if (b < 0x20 || b == 0x7F) break;
  }
  return k;
}

}  // namespace

void notecut(const tdocument& doc, long line, std::string_view kept) {
  warnings().note("cut line", doc.source, line, [&] {
    const std::string most = std::to_string(maxline);
    return "line longer than " + most + " bytes: cut to " + most +
           (endsinsideutf8(kept) ? ", through a UTF-8 character" : "");
  });
}

void checkcontrols(const tdocument& doc, long line, std::string_view text, bool tabsexpanded) {
  for (std::size_t k = nextcontrol(text, 0); k < text.size(); k = nextcontrol(text, k + 1)) {
    const auto b = static_cast<unsigned char>(text[k]);
    if (b == '\t') {
      if (!tabsexpanded) {
        warnings().note("tab", doc.source, line, [] {
          return std::string(
              "a tab shows as a small box on the calculator; --wrap N turns the tabs of body "
              "lines into blanks");
        });
      }
    } else {
      warnings().note("control", doc.source, line, [b] {
        return "the control byte " + hexbytes(std::string(1, static_cast<char>(b))) +
               " shows as a small box on the calculator (is this a binary file?)";
      });
    }
  }
}

void noteearlyend(const tdocument& doc, textfile& inf) {
  if (!inf.endsearly()) return;
  warnings().note("ctrl-z", doc.source, inf.nextline(), [] {
    return std::string("a Ctrl-Z ends the text here: the bytes after it are not read");
  });
}

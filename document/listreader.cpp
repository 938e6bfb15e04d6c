#include "document/listreader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/listsize.h"

namespace {

listfile refused(std::string why, std::size_t at) {
  listfile l;
  l.error = std::move(why);
  l.at = at;
  return l;
}

std::string toomany() {
  return "the list holds more than the " + std::to_string(maxheldstrings) +
         " strings a calculator can hold";
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

listfile readtransfer(std::string_view bytes) {
  const std::size_t semicolon = bytes.find(';');
  if (semicolon == std::string_view::npos) return refused("the header has no \";\"", 0);
  const std::string_view header = bytes.substr(0, semicolon);
  int mode = 3;
  const std::size_t t = header.find("T(");
  if (t != std::string_view::npos && t + 3 < header.size() && header[t + 3] == ')' &&
      header[t + 2] >= '0' && header[t + 2] <= '3')
    mode = header[t + 2] - '0';
  std::size_t at = semicolon + 1;
  const auto skip = [&] {
    while (at < bytes.size() && blank(bytes[at])) ++at;
  };
  skip();
  if (at == bytes.size() || bytes[at] != '{') return refused("no list begins here", at);
  ++at;
  listfile l;
  // What the strings hold is never more than the file's bytes.
  l.held.reserve(bytes.size() - at);
  // The calculator closes a string or the list left open at the end.
  for (;;) {
    skip();
    if (at == bytes.size()) return l;
    if (bytes[at] == '}') break;
    if (bytes[at] != quote) return refused("this is no string", at);
    const std::size_t close = std::min(bytes.find(quote, at + 1), bytes.size());
    if (l.count() == maxheldstrings) return refused(toomany(), at);
    const std::size_t from = l.held.size();
    appendreceived(l.held, bytes.substr(at + 1, close - at - 1), mode);
    // A double quote held can only come from "\034", read as the quote that
    // ends the string, and what follows is then no string.
    if (l.held.find(quote, from) != std::string::npos)
      return refused(
          "the string holds \\034, which the calculator reads as a double quote "
          "that ends it",
          at);
    if (l.held.size() - from > maxstringlength) {
      return refused("the string is longer than the " + std::to_string(maxstringlength) +
                         " characters a calculator's string holds",
                     at);
    }
    l.ends.push_back(l.held.size());
    if (close == bytes.size()) return l;
    at = close + 1;
  }
  ++at;
  skip();
  if (at != bytes.size()) return refused("bytes follow the end of the list", at);
  return l;
}

listfile readbinary(std::string_view bytes) {
  if (bytes.size() < binaryheader.size()) return refused("the header is cut short", bytes.size());
  std::size_t nibble = 0;  // position in nibbles after the header
  const std::size_t total = 2 * (bytes.size() - binaryheader.size());
  const auto get = [&]() -> unsigned {
    const auto b = static_cast<unsigned char>(bytes[binaryheader.size() + nibble / 2]);
    return nibble++ % 2 == 0 ? b & 0xFu : b >> 4;
  };
  const auto field = [&]() -> std::optional<std::uint32_t> {
    if (nibble + 5 > total) return std::nullopt;
    std::uint32_t v = 0;
    for (int k = 0; k < 5; ++k) v |= static_cast<std::uint32_t>(get()) << (4 * k);
    return v;
  };
  const auto byteat = [&] { return binaryheader.size() + nibble / 2; };
  if (field() != listprolog) return refused("no list begins here", binaryheader.size());
  listfile l;
  for (;;) {
    const std::size_t start = byteat();
    const std::optional<std::uint32_t> prolog = field();
    if (!prolog) return refused("the list has no end", start);
    if (*prolog == listend) break;
    if (*prolog != stringprolog) return refused("this is no string", start);
    const std::optional<std::uint32_t> length = field();
    if (!length || *length < 5 || (*length - 5) % 2 != 0 || nibble + (*length - 5) > total)
      return refused("the string's length is wrong", start);
    if (l.count() == maxheldstrings) return refused(toomany(), start);
    // Each code is two nibbles, the low one first: its byte as it lies when
    // the string starts on a byte, else the high half of one byte and the
    // low half of the next.
    const std::size_t count = (*length - 5) / 2;
    const std::size_t base = binaryheader.size() + nibble / 2;
    if (nibble % 2 == 0) {
      l.held.append(bytes.substr(base, count));
    } else {
      const std::size_t from = l.held.size();
      l.held.resize(from + count);
      char* out = l.held.data() + from;
      for (std::size_t k = 0; k < count; ++k)
        out[k] = static_cast<char>(static_cast<unsigned char>(bytes[base + k]) >> 4 |
                                   (static_cast<unsigned char>(bytes[base + k + 1]) & 0xFu) << 4);
    }
    nibble += 2 * count;
    l.ends.push_back(l.held.size());
  }
  // A calculator takes a file one byte longer or shorter as a string.
  if ((nibble + 1) / 2 != bytes.size() - binaryheader.size())
    return refused("the file does not end with the list", byteat());
  return l;
}

// The position of the first byte at or after `at` of `text` that the
// calculator may read as more than itself in translation mode `mode`: a CR
// (from mode 1) or a backslash (from mode 2); text.size() when there is none.
std::size_t nextspecial(std::string_view text, std::size_t at, int mode) {
  if (mode < 1) return text.size();
  std::size_t k = at;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i backslash = _mm_set1_epi8(mode >= 2 ? '\\' : '\r');
  for (; k + 16 <= text.size(); k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
    const auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, backslash))));
    if (found != 0) return k + static_cast<std::size_t>(__builtin_ctz(found));
  }
#endif
  for (; k < text.size(); ++k)
    if (text[k] == '\r' || (mode >= 2 && text[k] == '\\')) break;
  return k;
}

}  // namespace

std::string received(std::string_view text, int mode) {
  std::string out;
  appendreceived(out, text, mode);
  return out;
}

void appendreceived(std::string& out, std::string_view text, int mode) {
  // What is received is never longer than the text: written in place, then
  // cut to its length.
  const std::size_t start = out.size();
  out.resize(start + text.size());
  char* const held = out.data() + start;
  if (mode < 1) {
    std::memcpy(held, text.data(), text.size());
    return;
  }
  const char backslash = mode >= 2 ? '\\' : '\r';
  std::size_t h = 0;
  for (std::size_t k = 0; k < text.size();) {
    const char c = text[k];
    if (c != '\r' && c != backslash) {
      // The bytes before the next CR or backslash are received as they are;
      // in a list of codes, few.
      const std::size_t plain = nextspecial(text, k, mode);
      if (plain - k <= 16 && k + 16 <= text.size()) {
        // One block of 16, whatever it holds past the run being written
        // over next (h never passes k).
        std::memcpy(held + h, text.data() + k, 16);
      } else {
        std::memcpy(held + h, text.data() + k, plain - k);
      }
      h += plain - k;
      k = plain;
      continue;
    }
    if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
      held[h++] = '\n';
      k += 2;
      continue;
    }
    unsigned char code = 0;
    const std::size_t n = c == '\\' ? backslashcode(text, k, code) : 0;
    if (n > 0 && (mode == 3 || code < 160)) {
      held[h++] = static_cast<char>(code);
      k += n;
      continue;
    }
    held[h++] = text[k++];
  }
  out.resize(start + h);
}

listfile readlistfile(std::string_view bytes) {
  return bytes.substr(0, binarystart.size()) == binarystart ? readbinary(bytes)
                                                            : readtransfer(bytes);
}

#include "list/listreader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "list/listsize.h"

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
  // Without a translation field the calculator reads the text at its own
  // setting, which is 1 until a user changes it; one it cannot read makes
  // it refuse the whole file (Invalid Syntax).
  int mode = 1;
  const std::size_t t = header.find("T(");
  if (t != std::string_view::npos) {
    if (t + 3 >= header.size() || header[t + 3] != ')' || header[t + 2] < '0' ||
        header[t + 2] > '3')
      return refused(
          "the header's translation field is not T(0) to T(3): the calculator "
          "refuses the file (Invalid Syntax)",
          t);
    mode = header[t + 2] - '0';
  }
  std::size_t at = semicolon + 1;
  const auto skip = [&] {
    while (at < bytes.size() && blank(bytes[at])) ++at;
  };
  skip();
  if (at == bytes.size() || bytes[at] != '{') return refused("no list begins here", at);
  ++at;
  listfile l;
  // What the strings hold is never more than the file's bytes.
  l.texts.reserve(bytes.size() - at);
  // The calculator closes a string or the list left open at the end.
  for (;;) {
    skip();
    if (at == bytes.size()) return l;
    if (bytes[at] == '}') break;
    if (bytes[at] != quote) return refused("this is no string", at);
    const std::size_t close = std::min(bytes.find(quote, at + 1), bytes.size());
    if (l.count() == maxheldstrings) return refused(toomany(), at);
    const std::size_t from = l.texts.size();
    appendreceived(l.texts, bytes.substr(at + 1, close - at - 1), mode);
    // A double quote held can only come from "\034", read as the quote that
    // ends the string, and what follows is then no string.
    if (l.texts.find(quote, from) != std::string::npos)
      return refused(
          "the string holds \\034, which the calculator reads as a double quote "
          "that ends it",
          at);
    if (l.texts.size() - from > maxstringlength) {
      return refused("the string is longer than the " + std::to_string(maxstringlength) +
                         " characters a calculator's string holds",
                     at);
    }
    l.ends.push_back(l.texts.size());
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
      l.texts.append(bytes.substr(base, count));
    } else {
      const std::size_t from = l.texts.size();
      l.texts.resize(from + count);
      char* out = l.texts.data() + from;
      for (std::size_t k = 0; k < count; ++k)
        out[k] = static_cast<char>(static_cast<unsigned char>(bytes[base + k]) >> 4 |
                                   (static_cast<unsigned char>(bytes[base + k + 1]) & 0xFu) << 4);
    }
    nibble += 2 * count;
    l.ends.push_back(l.texts.size());
  }
  // A calculator takes a file one byte longer or shorter as a string.
  if ((nibble + 1) / 2 != bytes.size() - binaryheader.size())
    return refused("the file does not end with the list", byteat());
  return l;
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
  char* const to = out.data() + start;
  if (mode < 1) {
    std::memcpy(to, text.data(), text.size());
    return;
  }
  // The bytes the calculator may read as more than themselves: a CR (from
  // mode 1) and a backslash (from mode 2).
  const char backslash = mode >= 2 ? '\\' : '\r';
  const auto special = [&](char c) { return c == '\r' || c == backslash; };
  const std::size_t n = text.size();
  std::size_t h = 0;
  for (std::size_t k = 0; k < n;) {
    // The bytes up to the next special one are received as they are: 16
    // at a time, each block copied whole (h never passes k) and as much of
    // it kept as comes before a special byte; in a list of codes, little.
#if defined(__SSE2__)
    if (k + 16 <= n) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
      const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
          _mm_cmpeq_epi8(x, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(x, _mm_set1_epi8(backslash)))));
      std::memcpy(to + h, text.data() + k, 16);
      const std::size_t plain = found == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(found));
      h += plain;
      k += plain;
      if (found == 0) continue;
    }
#endif
    const char c = text[k];
    if (!special(c)) {
      to[h++] = c;
      ++k;
      continue;
    }
    if (c == '\r' && k + 1 < n && text[k + 1] == '\n') {
      to[h++] = '\n';
      k += 2;
      continue;
    }
    unsigned char code = 0;
    const std::size_t length = c == '\\' ? backslashcode(text, k, code) : 0;
    if (length > 0 && (mode == 3 || code < 160)) {
      to[h++] = static_cast<char>(code);
      k += length;
      continue;
    }
    to[h++] = text[k++];
  }
  out.resize(start + h);
}

listfile readlistfile(std::string_view bytes) {
  if (bytes.size() > largestlistfile) {
    return refused("the file is longer than the " + std::to_string(largestlistfile) +
                       " bytes any calculator takes",
                   largestlistfile);
  }
  return bytes.substr(0, binarystart.size()) == binarystart ? readbinary(bytes)
                                                            : readtransfer(bytes);
}

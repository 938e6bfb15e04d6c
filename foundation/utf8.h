// The UTF-8 rule calclist uses wherever it tells characters from bytes: a
// lead byte C2 to DF starts a sequence of 2 bytes, E0 to EF of 3, F0 to F4
// of 4, each followed by continuation bytes 80 to BF. Any other byte of 128
// and above starts no sequence.
#ifndef FOUNDATION_UTF8_H_
#define FOUNDATION_UTF8_H_

#include <cstddef>
#include <string_view>

// The length of the sequence that `lead` starts: 1 for ASCII, 2 to 4 for a
// lead byte, 0 for a byte that starts none.
constexpr std::size_t utf8length(unsigned char lead) {
  return lead < 0x80                    ? 1
         : lead >= 0xC2 && lead <= 0xDF ? 2
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                        : 0;
}

constexpr bool iscontinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the whole sequence at `at` in `text`, or 0 when none starts
// there (a byte that is no lead, or a lead without all its continuations).
constexpr std::size_t utf8sequence(std::string_view text, std::size_t at) {
  const std::size_t need = utf8length(static_cast<unsigned char>(text[at]));
  if (need == 0 || at + need > text.size()) return 0;
  for (std::size_t k = 1; k < need; ++k)
    if (!iscontinuation(static_cast<unsigned char>(text[at + k]))) return 0;
  return need;
}

// True when `s` is well-formed UTF-8; `beyond`, when given, is set when it
// holds a character beyond ASCII.
constexpr bool isutf8(std::string_view s, bool* beyond = nullptr) {
  for (std::size_t k = 0; k < s.size();) {
    const std::size_t need = utf8sequence(s, k);
    if (need == 0) return false;
    if (need > 1 && beyond != nullptr) *beyond = true;
    k += need;
  }
  return true;
}

// True when `s` is well-formed UTF-8 holding at least one character beyond
// ASCII.
constexpr bool isutf8symbol(std::string_view s) {
  bool beyond = false;
  return isutf8(s, &beyond) && beyond;
}

// True when `s` ends with a lead byte and fewer continuation bytes than it
// announces: a cut went through a character.
constexpr bool endsinsideutf8(std::string_view s) {
  for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
    const auto b = static_cast<unsigned char>(s[s.size() - back]);
    if (iscontinuation(b)) continue;
    return utf8length(b) > back;
  }
  return false;
}

#endif  // FOUNDATION_UTF8_H_

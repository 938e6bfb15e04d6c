/*
 * Finds the code that starts at a backslash, if there is one, and tells whether it would become a
 * double quote. endsstring relies on backslashcode, so both agree on where a code begins and how
 * long it is.
 */
#include "document/listformat.h"

#include <algorithm>
#include <array>

namespace {

// The code of each two-character code, by its two characters (all ASCII);
// 0 for none.
constexpr auto codeofpair = [] {
  // Starts all zero, so an unlisted pair reads as 0, which no listed code has.
  std::array<std::array<unsigned char, 128>, 128> of{};
  for (const mnemonic& m : mnemonics)
    of[static_cast<unsigned char>(m.text[0])][static_cast<unsigned char>(m.text[1])] = m.code;
  return of;
}();

}  // namespace

std::size_t backslashcode(std::string_view text, std::size_t at, unsigned char& code) {
  if (at + 1 >= text.size() || text[at] != '\\') return 0;
  const auto next = static_cast<unsigned char>(text[at + 1]);
  // Comes first so that a doubled backslash is used up whole: the digits after it are then plain
  // text.
  if (next == '\\') {
    code = '\\';
    return 2;
  }
  if (at + 2 < text.size()) {
    const auto second = static_cast<unsigned char>(text[at + 2]);
    const unsigned char pair = next < 128 && second < 128 ? codeofpair[next][second] : 0;
    if (pair != 0) {
      code = pair;
      return 3;
    }
  }
  if (next < '0' || next > '9' || at + 3 >= text.size()) return 0;
  const std::string_view three = text.substr(at + 1, 3);
  if (!std::all_of(three.begin(), three.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  // "\065" gives 0 + 60 + 5 = 65, while "\999" exceeds a byte and stays text.
  const int value = (three[0] - '0') * 100 + (three[1] - '0') * 10 + (three[2] - '0');
  if (value > 255) return 0;
  code = static_cast<unsigned char>(value);
  return 4;
}

bool endsstring(std::string_view text, std::size_t at) {
  unsigned char code = 0;
  return backslashcode(text, at, code) == 4 && code == quote;
}

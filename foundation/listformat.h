// The facts of the calculator list calclist makes, shared by those who shape
// its strings, lay it out, write it and read it back. The list is one
// HP 48 list of strings laid out in pages of ten: the index pages first, one
// string per section holding the page where the section starts (" 2 Intro"),
// filled up with empty strings; then each section from the top of a page, a
// header string with the same page number (" 2 [Intro]"), its body lines,
// and, except for the last section, empty strings up to the end of its page.
//
// Three forms write the list:
// - the transfer form, as the calculator reads it in translation mode 3: the
//   header and an LF, "{ ", each string in double quotes followed by CR LF,
//   then "}" and CR LF. The calculator has no escape for a double quote
//   inside a string, so each one is written as two apostrophes (the mend),
//   which show much like it. Every other byte is written as it is.
// - the escaped form: the transfer form as the calculator itself writes it,
//   7-bit ASCII: a backslash as "\\", a code of 128 and above as its
//   two-character code ("\->") or "\" and three digits ("\233").
// - the binary form: the object as the calculator sends it in binary mode,
//   "HPHP48-R" and then nibbles, two a byte, the low one first; every
//   5-nibble field is written least significant nibble first. A list is its
//   prolog, its strings and its end; a string its prolog, its length (5 + 2
//   a character) and each code as two nibbles, the low one first. A string
//   holds any byte: nothing is mended.
#ifndef FOUNDATION_LISTFORMAT_H_
#define FOUNDATION_LISTFORMAT_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "foundation/listform.h"

// Strings on a page, and the characters of a string a stack level shows
// whole ("1: " and the two quotes take the rest of the screen's 22; a longer
// string shows its first 17 and "…").
inline constexpr int pagesize = 10;
inline constexpr std::size_t stackwidth = 17;
// The reader's page is as wide as 33 of the small font's usual 4-pixel glyphs.
inline constexpr std::size_t readerwidth = 33;

// Pages taken by `count` strings: the index takes pages(numidx), a section
// pages(lines + 1) (its header string and its body lines).
constexpr int pages(int count) { return (count + pagesize - 1) / pagesize; }

// A page number as a page string starts with: at least two characters wide.
inline std::string pagelabel(int page) {
  std::string digits = std::to_string(page);
  return digits.size() < 2 ? std::string(2 - digits.size(), ' ') + digits : digits;
}

// Translation mode 3, degrees, period as fraction mark.
inline constexpr std::string_view transferheader = "%%HP: T(3)A(D)F(.);";
inline constexpr std::string_view listopen = "{ ";
inline constexpr std::string_view listclose = "}";
inline constexpr char quote = '"';
// What a double quote of a text is written as.
inline constexpr std::string_view mendedquote = "''";

// True when `form` writes a double quote as two apostrophes.
constexpr bool mendsquotes(listform form) { return form != listform::binary; }

// The characters the calculator shows for the byte c as `form` writes it:
// one, a double quote as many as it is written with.
constexpr std::size_t shownwidth(char c, listform form) {
  return c == quote && mendsquotes(form) ? mendedquote.size() : 1;
}

// The characters the calculator shows for `text` as `form` writes it: each
// byte's, the double quotes found at once.
inline std::size_t shownwidth(std::string_view text, listform form = listform::transfer) {
  std::size_t w = text.size();
  if (!mendsquotes(form)) return w;
  for (std::size_t q = text.find(quote); q != std::string_view::npos; q = text.find(quote, q + 1))
    w += mendedquote.size() - 1;
  return w;
}

// `text` as the transfer form writes it and the calculator holds it: each
// double quote as two apostrophes.
inline std::string mended(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t q; (q = text.find(quote)) != std::string_view::npos;) {
    out.append(text.substr(0, q)).append(mendedquote);
    text.remove_prefix(q + 1);
  }
  return out.append(text);
}

// The calculator's two-character codes, after its backslash, for the codes
// of 128 and above that have one; the others are written as three digits.
struct mnemonic {
  unsigned char code;
  std::string_view text;
};
inline constexpr mnemonic mnemonics[] = {
    {128, "<)"}, {129, "x-"}, {130, ".V"}, {131, "v/"}, {132, ".S"}, {133, "GS"}, {134, "|>"},
    {135, "pi"}, {136, ".d"}, {137, "<="}, {138, ">="}, {139, "=/"}, {140, "Ga"}, {141, "->"},
    {142, "<-"}, {143, "|v"}, {144, "|^"}, {145, "Gg"}, {146, "Gd"}, {147, "Ge"}, {148, "Gn"},
    {149, "Gh"}, {150, "Gl"}, {151, "Gr"}, {152, "Gs"}, {153, "Gt"}, {154, "Gw"}, {155, "GD"},
    {156, "PI"}, {157, "GW"}, {158, "[]"}, {159, "oo"}, {171, "<<"}, {176, "^o"}, {181, "Gm"},
    {187, ">>"}, {215, ".x"}, {216, "O/"}, {223, "Gb"}, {247, ":-"},
};

// The two-character code of `code`, empty for none.
constexpr std::string_view mnemonicof(unsigned char code) {
  for (const mnemonic& m : mnemonics)
    if (m.code == code) return m.text;
  return {};
}

// The code of each two-character code, by its two characters (all ASCII);
// 0 for none.
inline constexpr auto codeofpair = [] {
  std::array<std::array<unsigned char, 128>, 128> of{};
  for (const mnemonic& m : mnemonics)
    of[static_cast<unsigned char>(m.text[0])][static_cast<unsigned char>(m.text[1])] = m.code;
  return of;
}();
// No two-character code begins with a digit: backslashcode tells the two
// kinds of code apart by the character after the backslash.
static_assert(std::none_of(std::begin(mnemonics), std::end(mnemonics),
                           [](const mnemonic& m) { return m.text[0] >= '0' && m.text[0] <= '9'; }));

// The calculator's reading of a text received in the transfer form
// (translation mode 3): "\\" is one backslash, a two-character code its
// character, "\" and three digits from 000 to 255 that code; any other
// backslash is kept. The length of the code that starts at `at` (0 for
// none) and, in `code`, what it becomes. Inline: a list file in the
// escaped form is mostly codes.
inline std::size_t backslashcode(std::string_view text, std::size_t at, unsigned char& code) {
  if (at + 1 >= text.size() || text[at] != '\\') return 0;
  const auto next = static_cast<unsigned char>(text[at + 1]);
  if (next == '\\') {
    code = '\\';
    return 2;
  }
  const auto digit = [&](std::size_t k) { return static_cast<unsigned>(text[at + k] - '0'); };
  if (digit(1) > 9) {
    if (at + 2 >= text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[at + 2]);
    const unsigned char pair = next < 128 && second < 128 ? codeofpair[next][second] : 0;
    if (pair == 0) return 0;
    code = pair;
    return 3;
  }
  if (at + 3 >= text.size() || digit(2) > 9 || digit(3) > 9) return 0;
  const unsigned value = digit(1) * 100 + digit(2) * 10 + digit(3);
  if (value > 255) return 0;
  code = static_cast<unsigned char>(value);
  return 4;
}

// True when the code at `at` is "\034", which would become a double quote
// and end the string: the transfer form writes its backslash as "\\", so
// the calculator holds "\034" as written.
inline bool endsstring(std::string_view text, std::size_t at) {
  unsigned char code = 0;
  return backslashcode(text, at, code) == 4 && code == quote;
}

// The binary form's header and fields.
inline constexpr std::string_view binaryheader = "HPHP48-R";
inline constexpr std::uint32_t listprolog = 0x02A74;
inline constexpr std::uint32_t stringprolog = 0x02A2C;
inline constexpr std::uint32_t listend = 0x0312B;

// Calls put(n) for the 5 nibbles of a field, least significant first.
template <class Put>
void fieldnibbles(std::uint32_t value, Put&& put) {
  for (int k = 0; k < 5; ++k, value >>= 4) put(value & 0xF);
}

// Calls put(n) for the nibbles of a string object holding `text`: each code
// is two nibbles, the low one first (a put that takes whole codes gets
// them with put.codes(text)).
template <class Put>
void stringnibbles(std::string_view text, Put&& put) {
  fieldnibbles(stringprolog, put);
  fieldnibbles(static_cast<std::uint32_t>(5 + 2 * text.size()), put);
  if constexpr (requires { put.codes(text); }) {
    put.codes(text);
  } else {
    for (const unsigned char code : text) {
      put(code & 0xF);
      put(code >> 4);
    }
  }
}

#endif  // FOUNDATION_LISTFORMAT_H_

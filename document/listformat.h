// The calculator list calclist makes, and its transfer form. The list is one
// HP 48 list of strings laid out in pages of ten: the index pages first, one
// string per section holding the page where the section starts (" 2 Intro"),
// filled up with empty strings; then each section from the top of a page, a
// header string with the same page number (" 2 [Intro]"), its body lines,
// and, except for the last section, empty strings up to the end of its page.
//
// The transfer form, as the calculator reads it in translation mode 3: the
// header and an LF, "{ ", each string in double quotes followed by CR LF,
// then "}" and CR LF. The calculator has no escape for a double quote inside
// a string, so each one is written as two apostrophes (the mend), which show
// much like it. Every other byte is written as it is.
#ifndef DOCUMENT_LISTFORMAT_H_
#define DOCUMENT_LISTFORMAT_H_

#include <cstddef>
#include <string>
#include <string_view>

// Strings on a page, and the characters the calculator's screen shows on a
// line.
inline constexpr int pagesize = 10;
inline constexpr std::size_t screenwidth = 22;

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

// The characters the calculator shows for `text` as it is written: one a
// byte, a double quote as many as it is written with.
constexpr std::size_t shownwidth(std::string_view text) {
  std::size_t w = 0;
  for (char c : text) w += c == quote ? mendedquote.size() : 1;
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

#endif  // DOCUMENT_LISTFORMAT_H_

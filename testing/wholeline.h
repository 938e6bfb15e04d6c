// A body line shaped for --wrap as first written, the whole line at once:
// its tabs expanded, converted, and wrapped. The shaper, which takes a line in
// parts as it is read, must give the same pieces.
#ifndef TESTING_WHOLELINE_H_
#define TESTING_WHOLELINE_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/listformat.h"
#include "foundation/utf8.h"
#include "table/cvtst.h"

// `line` with each tab turned into blanks up to the next multiple of 8
// columns; a UTF-8 character takes one column.
inline std::string wholeexpanded(std::string_view line) {
  std::string out;
  std::size_t column = 0;
  for (std::size_t k = 0; k < line.size();) {
    if (line[k] == '\t') {
      const std::size_t next = (column / 8 + 1) * 8;
      out.append(next - column, ' ');
      column = next;
      ++k;
      continue;
    }
    const std::size_t n = std::max<std::size_t>(1, utf8sequence(line, k));
    out.append(line.substr(k, n));
    ++column;
    k += n;
  }
  return out;
}

// The pieces of the converted `line` for a screen `width` wide.
inline std::vector<std::string> wholewrapped(std::string_view line, std::size_t width,
                                             listform form) {
  std::vector<std::string> pieces;
  const std::size_t n = line.size();
  const auto fit = [&](std::size_t p) {
    std::size_t w = 0;
    for (std::size_t c; p < n && w + (c = shownwidth(line.substr(p, 1), form)) <= width; ++p)
      w += c;
    return p;
  };
  if (line.find_first_not_of(' ') == std::string_view::npos) {
    pieces.emplace_back(line.substr(0, fit(0)));
    return pieces;
  }
  for (std::size_t p = 0; p < n;) {
    const std::size_t e = fit(p);
    if (e == n) {
      pieces.emplace_back(line.substr(p));
      break;
    }
    std::size_t q = e;
    while (q > p && line[q] != ' ') --q;
    std::size_t r = q;
    while (r > p && line[r - 1] == ' ') --r;
    if (line[q] != ' ' || r == p) {
      pieces.emplace_back(line.substr(p, e - p));
      p = e;
      continue;
    }
    pieces.emplace_back(line.substr(p, r - p));
    while (q < n && line[q] == ' ') ++q;
    p = q;
  }
  return pieces;
}

// The body lines --wrap makes of the source line `line` with the table cvts.
inline std::vector<std::string> wholeshaped(const tcvtlist& cvts, std::string_view line,
                                            std::size_t width, listform form) {
  std::string out;
  std::vector<leftrun> left;
  const std::string expanded = wholeexpanded(line);
  return wholewrapped(cvtline(cvts, expanded, out, left), width, form);
}

#endif  // TESTING_WHOLELINE_H_

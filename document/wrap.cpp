#include "document/wrap.h"

#include "document/writer.h"

std::vector<std::string_view> wrapline(std::string_view line, std::size_t width) {
  const std::size_t n = line.size();
  // The end of the longest piece from p on that fits.
  const auto fit = [&](std::size_t p) {
    std::size_t w = 0;
    for (std::size_t c; p < n && w + (c = shownwidth(line.substr(p, 1))) <= width; ++p) w += c;
    return p;
  };
  if (line.find_first_not_of(' ') == std::string_view::npos) return {line.substr(0, fit(0))};

  std::vector<std::string_view> pieces;
  for (std::size_t p = 0; p < n;) {
    const std::size_t e = fit(p);
    if (e == n) {
      pieces.push_back(line.substr(p));
      break;
    }
    // The last blank at or before e, and the run of blanks it is in; the
    // line's leading blanks are no place to break.
    std::size_t q = line.rfind(' ', e);
    std::size_t r = q;
    while (r != std::string_view::npos && r > p && line[r - 1] == ' ') --r;
    if (q == std::string_view::npos || q < p || r == p) {
      pieces.push_back(line.substr(p, e - p));
      p = e;
      continue;
    }
    pieces.push_back(line.substr(p, r - p));
    while (q < n && line[q] == ' ') ++q;
    p = q;
  }
  return pieces;
}

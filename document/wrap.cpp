#include "document/wrap.h"

#include "document/listformat.h"

void wrapline(std::string_view line, std::size_t width, listform form,
              const std::function<void(std::string_view piece)>& piece) {
  const std::size_t n = line.size();
  // The end of the longest piece from p on that fits.
  const auto fit = [&](std::size_t p) {
    std::size_t w = 0;
    for (std::size_t c; p < n && w + (c = shownwidth(line.substr(p, 1), form)) <= width; ++p)
      w += c;
    return p;
  };
  if (line.find_first_not_of(' ') == std::string_view::npos) {
    piece(line.substr(0, fit(0)));
    return;
  }
  for (std::size_t p = 0; p < n;) {
    const std::size_t e = fit(p);
    if (e == n) {
      piece(line.substr(p));
      break;
    }
    // The last blank at or before e, not before p, and the run of blanks it
    // is in; the line's leading blanks are no place to break. Looking no
    // further back than p keeps the whole line linear.
    std::size_t q = e;
    while (q > p && line[q] != ' ') --q;
    std::size_t r = q;
    while (r > p && line[r - 1] == ' ') --r;
    if (line[q] != ' ' || r == p) {
      piece(line.substr(p, e - p));
      p = e;
      continue;
    }
    piece(line.substr(p, r - p));
    while (q < n && line[q] == ' ') ++q;
    p = q;
  }
}

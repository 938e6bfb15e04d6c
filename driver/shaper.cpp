#include "driver/shaper.h"

#include <algorithm>
#include <string>

#include "document/wrap.h"
#include "foundation/utf8.h"

namespace {

// `line` with each tab turned into blanks up to the next multiple of 8
// columns, as expand(1) does; a UTF-8 character takes one column, as in an
// editor. Kept in `out`.
std::string_view expandtabs(std::string_view line, std::string& out) {
  out.clear();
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

// A line is read whole, its tabs turned into blanks, converted, and wrapped
// to the width; each piece is a body line.
class wrapshaper final : public lineshaper {
 public:
  wrapshaper(std::size_t width, listform form, converter& convert, std::string_view source)
      : width_(width), form_(form), convert_(convert), source_(source) {}
  std::size_t needs() const override { return std::string::npos; }
  bool paragraphs() const override { return true; }
  void shape(std::string_view line, long number, const storeline& store) override {
    if (line.find('\t') != std::string_view::npos) line = expandtabs(line, expanded_);
    wrapline(convert_.line(line, source_, number), width_, form_, store);
  }

 private:
  const std::size_t width_;
  const listform form_;
  converter& convert_;
  const std::string source_;
  std::string expanded_;
};

}  // namespace

std::unique_ptr<lineshaper> makeshaper(std::size_t wrap, listform form, converter& convert,
                                       std::string_view source) {
  if (wrap == 0) return std::make_unique<storeasis>();
  return std::make_unique<wrapshaper>(wrap, form, convert, source);
}

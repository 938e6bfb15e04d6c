#include "driver/shaper.h"

#include <algorithm>
#include <string>
#include <vector>

#include "conversion/cvtst.h"
#include "document/wrap.h"
#include "foundation/utf8.h"
#include "foundation/warnings.h"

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

// A line is stored as it is, cut to 255 bytes; the body is converted once
// the whole source has been read.
class plainshaper final : public bodyshaper {
 public:
  plainshaper(const tcvtlist& cvts, unconvertednotes& unconverted)
      : cvts_(cvts), unconverted_(unconverted) {}
  std::size_t needs() const override { return maxline; }
  bool paragraphs() const override { return false; }
  void shape(std::string_view line, long, const storeline& store) override { store(line); }
  void convertbody(tdocument& doc) override {
    cvtbody(cvts_, doc.bodylist, [&](int c, std::string_view sequence) {
      unconverted_(doc.source, doc.lineofbody(c), sequence, doc.bodylist.at(c).info.view());
    });
  }

 private:
  const tcvtlist& cvts_;
  unconvertednotes& unconverted_;
};

// A line is read whole, its tabs turned into blanks, converted, and wrapped
// to the width; each piece is a body line.
class wrapshaper final : public bodyshaper {
 public:
  wrapshaper(std::size_t width, listform form, const tcvtlist& cvts, unconvertednotes& unconverted,
             std::string_view source)
      : width_(width), form_(form), cvts_(cvts), unconverted_(unconverted), source_(source) {}
  std::size_t needs() const override { return std::string::npos; }
  bool paragraphs() const override { return true; }
  void shape(std::string_view line, long number, const storeline& store) override {
    if (line.find('\t') != std::string_view::npos) line = expandtabs(line, expanded_);
    cvtline(cvts_, line, converted_, left_);
    foreachleft(converted_, left_, [&](std::string_view sequence) {
      unconverted_(source_, number, sequence, converted_);
    });
    wrapline(converted_, width_, form_, store);
  }
  void convertbody(tdocument&) override {}

 private:
  const std::size_t width_;
  const listform form_;
  const tcvtlist& cvts_;
  unconvertednotes& unconverted_;
  const std::string source_;
  std::string expanded_;
  std::string converted_;
  std::vector<std::size_t> left_;
};

}  // namespace

std::unique_ptr<bodyshaper> makeshaper(std::size_t wrap, listform form, const tcvtlist& cvts,
                                       unconvertednotes& unconverted, std::string_view source) {
  if (wrap == 0) return std::make_unique<plainshaper>(cvts, unconverted);
  return std::make_unique<wrapshaper>(wrap, form, cvts, unconverted, source);
}

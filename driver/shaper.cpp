#include "driver/shaper.h"

#include <string>

#include "conversion/cvtst.h"
#include "document/wrap.h"
#include "foundation/warnings.h"

void unconvertednotes::operator()(std::string_view source, long line,
                                  std::string_view sequence) const {
  if (!told_) return;
  warnings().note("unconverted", source, line, [&] {
    const std::string hex = hexbytes(sequence);
    const std::string what =
        sequence.size() > 1 ? shown(sequence) + " (" + hex + ")" : "the byte " + hex;
    return what + " is not in the table and is written as it is; add it to the table";
  });
}

namespace {

// A line is stored as it is, cut to 255 bytes; the body is converted once
// the whole source has been read.
class plainshaper final : public bodyshaper {
 public:
  plainshaper(const tcvtlist& cvts, const unconvertednotes& unconverted)
      : cvts_(cvts), unconverted_(unconverted) {}
  std::size_t needs() const override { return maxline; }
  void shape(std::string_view line, long, const storeline& store) override { store(line); }
  void convertbody(tdocument& doc) override {
    cvtbody(cvts_, doc.bodylist, [&](int c, std::string_view sequence) {
      unconverted_(doc.source, doc.lineofbody(c), sequence);
    });
  }

 private:
  const tcvtlist& cvts_;
  const unconvertednotes& unconverted_;
};

// A line is read whole, converted, and wrapped to the width; each piece is
// a body line.
class wrapshaper final : public bodyshaper {
 public:
  wrapshaper(std::size_t width, const tcvtlist& cvts, const unconvertednotes& unconverted,
             std::string_view source)
      : width_(width), cvts_(cvts), unconverted_(unconverted), source_(source) {}
  std::size_t needs() const override { return std::string::npos; }
  void shape(std::string_view line, long number, const storeline& store) override {
    const std::size_t at = cvtline(cvts_, line, converted_);
    if (at != allconverted) unconverted_(source_, number, sequenceat(converted_, at));
    for (std::string_view piece : wrapline(converted_, width_)) store(piece);
  }
  void convertbody(tdocument&) override {}

 private:
  const std::size_t width_;
  const tcvtlist& cvts_;
  const unconvertednotes& unconverted_;
  const std::string source_;
  std::string converted_;
};

}  // namespace

std::unique_ptr<bodyshaper> makeshaper(std::size_t wrap, const tcvtlist& cvts,
                                       const unconvertednotes& unconverted,
                                       std::string_view source) {
  if (wrap == 0) return std::make_unique<plainshaper>(cvts, unconverted);
  return std::make_unique<wrapshaper>(wrap, cvts, unconverted, source);
}

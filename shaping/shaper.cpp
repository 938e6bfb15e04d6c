#include "shaping/shaper.h"

#include <algorithm>
#include <string>

#include "foundation/byteclass.h"
#include "foundation/utf8.h"
#include "shaping/wrap.h"

namespace {

// Turns each tab into blanks up to the next multiple of 8 columns, as
// expand(1) does; a UTF-8 character takes one column, as in an editor. A
// line comes in parts: a character cut at the end of one waits for the next.
class tabexpander {
 public:
  void start() {
    column_ = 0;
    waiting_.clear();
    uncounted_.clear();
  }
  // The next part, expanded; `final` for the line's end. Valid until the
  // next call.
  std::string_view add(std::string_view part, bool final) {
    if (!waiting_.empty()) {
      joined_.assign(waiting_).append(part);
      waiting_.clear();
      part = joined_;
    }
    if (!final) {
      const std::size_t cut = incomplete(part);
      waiting_.assign(part.substr(cut));
      part = part.substr(0, cut);
    }
    if (part.find('\t') == std::string_view::npos) {
      // The columns count only for a tab after them in the line, which most
      // lines have not: they are counted when one comes, or once enough wait
      // that keeping them would cost more than counting.
      uncounted_.append(part);
      if (uncounted_.size() >= countmost) {
        column_ += columns(uncounted_);
        uncounted_.clear();
      }
      return part;
    }
    column_ += columns(uncounted_);
    uncounted_.clear();
    out_.clear();
    for (std::size_t k = 0; k < part.size();) {
      if (part[k] == '\t') {
        const std::size_t next = (column_ / 8 + 1) * 8;
        out_.append(next - column_, ' ');
        column_ = next;
        ++k;
        continue;
      }
      const std::size_t n = std::max<std::size_t>(1, utf8sequence(part, k));
      out_.append(part.substr(k, n));
      ++column_;
      k += n;
    }
    return out_;
  }

 private:
  // Where a character that the end of `part` cuts begins: a lead byte
  // followed by fewer continuation bytes than it announces; part.size() for
  // none.
  static std::size_t incomplete(std::string_view part) {
    for (std::size_t back = 1; back <= 3 && back <= part.size(); ++back) {
      const auto b = static_cast<unsigned char>(part[part.size() - back]);
      if (iscontinuation(b)) continue;
      return utf8length(b) > back ? part.size() - back : part.size();
    }
    return part.size();
  }

  // The columns of `text`, whole characters.
  static std::size_t columns(std::string_view text) {
    // An ASCII byte is one.
    if (!holdshigh(text)) return text.size();
    std::size_t count = 0;
    for (std::size_t k = 0; k < text.size(); ++count) {
      k += static_cast<unsigned char>(text[k]) < 0x80
               ? 1
               : std::max<std::size_t>(1, utf8sequence(text, k));
    }
    return count;
  }

  static constexpr std::size_t countmost = 1 << 16;
  // The columns before the part being expanded are column_ and those of
  // uncounted_.
  std::size_t column_ = 0;
  std::string uncounted_;
  std::string waiting_;
  std::string joined_;
  std::string out_;
};

// A line is read in parts: its tabs are turned into blanks, it is converted
// up to the last byte that can be part of no key (the conversion of the rest
// waits for more) once enough of it waits, and wrapped to the width as it
// goes; each piece is a body line, stored as soon as it is settled.
class wrapshaper final : public lineshaper {
 public:
  wrapshaper(wrapwidth width, listform form, bool joins, converter& convert,
             std::string_view source)
      : width_(width.width),
        measure_(width),
        form_(form),
        joins_(joins),
        convert_(convert),
        source_(source),
        wrap_(width, form) {}
  std::size_t keeps() const override { return std::string::npos; }
  bool paragraphs() const override { return true; }
  bool joins() const override { return joins_; }
  void begin(long number, const linestyle& style) override {
    number_ = number;
    if (style.joined) {
      waiting_ += ' ';
      return;
    }
    tabs_.start();
    waiting_.clear();
    looked_ = 0;
    indent_ = style.indent;
    wrap_.start(width_ - std::min(width_ - 1, measure_.of(indent_, form_)), style.split);
    first_ = true;
  }
  void add(std::string_view piece, const storeline& store) override {
    // A part at a time, so that what waits, and what replacement texts make
    // of it, stays small.
    for (; piece.size() > holdmost; piece.remove_prefix(holdmost))
      addpart(piece.substr(0, holdmost), store);
    addpart(piece, store);
  }
  void discard() override { convert_.forget(); }
  bool fits(std::string_view text) override {
    return measure_.of(convert_.text(text), form_) <= width_;
  }
  void end(const storeline& store) override {
    waiting_.append(tabs_.add({}, true));
    const takepiece take = indented(store);
    wrap_.add(convert_.line(waiting_, source_, number_), take);
    wrap_.finish(take);
  }

 private:
  void addpart(std::string_view part, const storeline& store) {
    waiting_.append(tabs_.add(part, false));
    // Most lines come whole and are converted once, at their end; a longer
    // one goes on as this much of it waits.
    if (waiting_.size() < holdmost) return;
    // The last byte no candidate reaches over, looked for only among the
    // bytes that came since the last look found none.
    const auto looked = waiting_.rend() - static_cast<std::ptrdiff_t>(looked_);
    const auto sync = std::find_if(waiting_.rbegin(), looked, [&](char c) {
      const auto b = static_cast<unsigned char>(c);
      return b < 0x80 && !convert_.incandidate(b);
    });
    std::size_t at = sync == looked ? 0 : static_cast<std::size_t>(waiting_.rend() - sync) - 1;
    looked_ = waiting_.size();
    // A run of bytes that may all be part of candidates (a long run of
    // letters with marks, or of NUL bytes) is split where the table says no
    // candidate reaches over, so that it is never held whole.
    if (at == 0) at = convert_.splitbefore(waiting_);
    if (at == 0) return;
    wrap_.add(convert_.line(std::string_view(waiting_).substr(0, at), source_, number_),
              indented(store));
    // What is left holds no byte such as the one found.
    waiting_.erase(0, at);
    looked_ = waiting_.size();
  }

  // Stores a piece, after the first with the indent before it.
  takepiece indented(const storeline& store) {
    return [this, &store](std::string_view piece) {
      if (first_ || indent_.empty()) {
        store(piece);
      } else {
        store(indent_ + std::string(piece));
      }
      first_ = false;
    };
  }

  static constexpr std::size_t holdmost = 1 << 14;
  const std::size_t width_;
  const wrapwidth measure_;
  const listform form_;
  const bool joins_;
  std::string indent_;
  bool first_ = true;
  converter& convert_;
  const std::string source_;
  long number_ = 0;
  tabexpander tabs_;
  // Expanded bytes not yet converted, and how many of them were looked
  // through for a place to convert up to.
  std::string waiting_;
  std::size_t looked_ = 0;
  wrapper wrap_;
};

// Without a wrap width each body line is stored as it is, converted and cut
// to 255 bytes: only its first 255 bytes are read into it.
class asisshaper final : public lineshaper {
 public:
  asisshaper(converter& convert, std::string_view source) : convert_(convert), source_(source) {}
  std::size_t keeps() const override { return maxline; }
  bool paragraphs() const override { return false; }
  bool joins() const override { return false; }
  void begin(long number, const linestyle&) override {
    number_ = number;
    line_.clear();
  }
  void add(std::string_view piece, const storeline&) override {
    line_.append(piece.substr(0, maxline - std::min(maxline, line_.size())));
  }
  void end(const storeline& store) override { store(convert_.keptline(line_, source_, number_)); }
  void discard() override { convert_.forget(); }
  bool fits(std::string_view) override { return true; }

 private:
  converter& convert_;
  const std::string source_;
  long number_ = 0;
  std::string line_;
};

}  // namespace

std::unique_ptr<lineshaper> makeshaper(wrapwidth wrap, bool reflow, listform form,
                                       converter& convert, std::string_view source) {
  if (wrap.width == 0) return std::make_unique<asisshaper>(convert, source);
  return std::make_unique<wrapshaper>(wrap, form, reflow, convert, source);
}

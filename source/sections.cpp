#include "source/sections.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "foundation/byteclass.h"
#include "foundation/listformat.h"
#include "foundation/utf8.h"
#include "foundation/warnings.h"
#include "source/encoding.h"
#include "source/linechecks.h"

namespace {

bool beginsheader(const linestr& stbuff) { return stbuff.len > 0 && stbuff.data[0] == '['; }

// Warns of a header whose name is not simply the text between its brackets.
void checkheader(const tdocument& doc, long line, const linestr& header) {
  const std::string_view text = header.view();
  const std::size_t close = text.find(']', 1);
  if (close == text.size() - 1) return;
  const bool noclose = close == std::string_view::npos;
  warnings().note(noclose ? "header without ]" : "bytes after ]", doc.source, line, [&] {
    linestr name = header;
    extractname(name);
    return "header " + shown(text) +
           (noclose ? " has no \"]\"" : " has bytes after its first \"]\"") +
           ": the section is named " + shown(name.view());
  });
}

// The line just read: its number and length, and whether it holds a control
// byte; its first 255 bytes are in the buffer.
struct sourceline {
  long number = 0;
  std::size_t length = 0;
  bool controls = false;
};

// Reads one line into `line` and the buffer. A body line (not empty, not a
// header) is also handed to `body` piece by piece: body(piece, first) for
// each, `first` true for its first.
template <class Body>
void readinto(textfile& inf, encodingcheck& encoding, sourceline& line, linestr& stbuff,
              Body&& body) {
  line.number = inf.nextline();
  line.length = 0;
  line.controls = false;
  stbuff.len = 0;
  bool isbody = false;
  inf.readpieces([&](std::string_view piece, const byteclasses& classes) {
    if (classes.high || encoding.pending()) encoding.add(piece, line.number);
    line.controls = line.controls || classes.control;
    if (line.length == 0) isbody = piece[0] != '[';
    const std::size_t take = std::min(piece.size(), maxline - stbuff.len);
    std::memcpy(stbuff.data + stbuff.len, piece.data(), take);
    stbuff.len = static_cast<std::uint8_t>(stbuff.len + take);
    if (isbody) body(piece, line.length == 0);
    line.length += piece.size();
  });
  encoding.endline(line.number);
}

// Notes what the user should know of a line that goes into the list, with
// its first `kept` bytes in the buffer: that it is cut (a header to 255
// bytes, a body line to the bytes its shaper keeps), and its control bytes.
void checkline(const tdocument& doc, const sourceline& line, const linestr& stbuff,
               std::size_t kept, bool tabsexpanded) {
  if (line.length > kept) notecut(doc, line.number, stbuff.view());
  if (line.controls) checkcontrols(doc, line.number, stbuff.view(), tabsexpanded);
}

// True when `text`, after its leading blanks, begins with a list marker: "-"
// or "*" and a blank, or a number, "." and a blank (or the end after either).
bool beginslist(std::string_view text) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t")));
  std::size_t k = 0;
  if (!text.empty() && (text[0] == '-' || text[0] == '*')) {
    k = 1;
  } else {
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    if (k == 0 || k == text.size() || text[k] != '.') return false;
    ++k;
  }
  return k == text.size() || text[k] == ' ' || text[k] == '\t';
}

// True when `text` begins as a Markdown heading does: one to six "#" and a
// blank.
bool beginsheading(std::string_view text) {
  const std::size_t marks = std::min(text.find_first_not_of('#'), text.size());
  return marks >= 1 && marks <= 6 && marks < text.size() && text[marks] == ' ';
}

}  // namespace

void extractname(linestr& stbuff) {
  for (std::size_t i = 1; i < stbuff.len && stbuff.data[i] != ']'; ++i)
    stbuff.data[i - 1] = stbuff.data[i];
  stbuff.len = stbuff.len >= 2 ? static_cast<std::uint8_t>(stbuff.len - 2) : 0;
}

namespace {

// Reads a source into its sections: the state of one reading.
class sectionreader {
 public:
  sectionreader(textfile& inf, lineshaper& shape)
      : inf_(inf),
        shape_(shape),
        keeps_(shape.keeps()),
        paragraphs_(shape.paragraphs()),
        joins_(shape.joins()),
        encoding_(doc_) {
    doc_.source = inf.shownname();
  }

  tdocument read() {
    inf_.skipbom();
    tindex first{};
    readbody(first);
    if (beginsheader(stbuff_)) {
      droppreamble();
      readsections();
    } else {
      readheaderless(first);
    }
    noteearlyend(doc_, inf_);
    return std::move(doc_);
  }

 private:
  // Until the first header the lines read may be a document without header
  // lines, one section: they are read as its body, and dropped with what was
  // noted of them when a header comes after all.
  void droppreamble() {
    doc_.bodylist.destroy();
    doc_.bodyline.clear();
    warnings().take();
    shape_.discard();
    preamble_ = false;
    checkline(doc_, line_, stbuff_, maxline, false);
  }

  // No header line at all: one section named after the source.
  void readheaderless(const tindex& first) {
    if (line_.number == 0) {
      warnings().note("empty", doc_.source, 0,
                      [] { return std::string("the source is empty: the list is empty"); });
      return;
    }
    // The stop a body line too many makes, at its line.
    if (overflow_ != 0) doc_.bodylist.append(std::make_unique<tline>(), doc_.source, overflow_);
    auto indexp = std::make_unique<tindex>(first);
    indexp->info.assign(documentname(inf_.textname()));
    warnings().note("no header", doc_.source, 0, [&] {
      return "no header line such as \"[Intro]\": the source is read as one section named " +
             shown(indexp->info.view()) +
             (markdownheading_ ? "; it has Markdown headings, which --from markdown reads" : "") +
             (wide_ == 0 ? ""
                         : "; " + std::to_string(wide_) + " of its " + std::to_string(lines_) +
                               " lines are wider than the reader's " + std::to_string(readerwidth) +
                               " columns, which --reflow joins into paragraphs and wraps");
    });
    doc_.indexlist.append(std::move(indexp), doc_.source, inf_.line());
    doc_.sectionline.push_back(0);
  }

  // The buffer holds a header line, or a name that itself begins with "["
  // and is extracted again: one section each, to the end.
  void readsections() {
    do {
      if (fresh_ && beginsheader(stbuff_)) checkheader(doc_, headerline_, stbuff_);
      extractname(stbuff_);
      fresh_ = false;
      // The section's record is made in the list once its body is read, as
      // it is counted; its name is kept until then.
      const linestr name = stbuff_;
      tindex counted{};
      readbody(counted);
      tindex& indexp = doc_.indexlist.emplace(doc_.source, inf_.line());
      indexp.info.assign(name.view());
      indexp.lines = counted.lines;
      doc_.sectionline.push_back(headerline_);
    } while (!inf_.eof());
    if (fresh_ && beginsheader(stbuff_)) {
      warnings().note("last header", doc_.source, headerline_, [&] {
        return "header " + shown(stbuff_.view()) +
               " is the last line and makes no section: add a line after it";
      });
    }
  }

  // True when the line just read has more characters than the reader's
  // page shows (of a line longer than the buffer, its bytes past it count).
  bool widerthanscreen() const {
    if (line_.length <= readerwidth) return false;
    std::size_t characters = line_.length - stbuff_.len;
    for (std::size_t k = 0; k < stbuff_.len && characters <= readerwidth; ++k)
      if (!iscontinuation(stbuff_.data[k])) ++characters;
    return characters > readerwidth;
  }

  // Reads a section's body up to the next header or the end.
  void readbody(tindex& indexp) {
    section_ = &indexp;
    gap_ = 0;
    const auto body = [&](std::string_view piece, bool first) { bodypiece(piece, first); };
    while (!inf_.eof() && !beginsheader(stbuff_)) {
      readinto(inf_, encoding_, line_, stbuff_, body);
      fresh_ = true;
      if (stbuff_.len == 0) {
        closeparagraph();
        if (gap_ == 0 && indexp.lines > 0) gap_ = line_.number;
        continue;
      }
      if (preamble_ && keeps_ != std::string::npos && !beginsheader(stbuff_)) {
        ++lines_;
        if (widerthanscreen()) ++wide_;
      }
      if (beginsheader(stbuff_)) {
        closeparagraph();
        checkline(doc_, line_, stbuff_, maxline, false);
        headerline_ = line_.number;
      } else {
        if (keeps_ != std::string::npos) checkline(doc_, line_, stbuff_, keeps_, paragraphs_);
        if (!open_) shape_.end(store_);
      }
    }
    closeparagraph();
  }

  // A piece of a body line, which goes to the shaper as it is read. A
  // shaper that keeps every byte has each piece looked at as it comes; one
  // that keeps 255 has them looked at with the line, as a header is.
  void bodypiece(std::string_view piece, bool first) {
    if (first && preamble_) markdownheading_ = markdownheading_ || beginsheading(piece);
    if (first) {
      const bool joined = open_ && !beginslist(piece);
      if (!joined) {
        closeparagraph();
        if (gap_ != 0 && paragraphs_) add({}, gap_);
        gap_ = 0;
      }
      shaped_ = line_.number;
      shape_.begin(line_.number, {.joined = joined});
      open_ = joins_;
      // Joined lines and a paragraph's first (a centred title's) lose their
      // leading blanks; a list item keeps its indent.
      dropping_ = joined || (joins_ && !beginslist(piece));
    }
    if (dropping_) {
      piece.remove_prefix(std::min(piece.size(), piece.find_first_not_of(" \t")));
      dropping_ = piece.empty();
    }
    if (keeps_ == std::string::npos && line_.controls)
      checkcontrols(doc_, line_.number, piece, paragraphs_);
    if (!piece.empty()) shape_.add(piece, store_);
  }

  // Ends the paragraph a shaper that joins lines has open.
  void closeparagraph() {
    if (open_) shape_.end(store_);
    open_ = false;
  }

  // Stores a body line of the section being read. A document without
  // header lines holds no more than a list does; the line that would
  // overflow it is kept for the stop.
  void add(std::string_view piece, long number) {
    if (preamble_ && doc_.bodylist.count() == maxcollection) {
      if (overflow_ == 0) overflow_ = line_.number;
      return;
    }
    doc_.addbody(*section_, piece, number, line_.number);
  }

  textfile& inf_;
  lineshaper& shape_;
  const std::size_t keeps_;
  const bool paragraphs_;
  const bool joins_;
  tdocument doc_;
  encodingcheck encoding_;
  sourceline line_;
  linestr stbuff_{};
  // True while the buffer holds a line just read, not a name left by an
  // extraction; only such a line is a header of the source.
  bool fresh_ = false;
  long headerline_ = 0;
  bool preamble_ = true;
  long overflow_ = 0;
  // True once a line of a document without header lines so far looks like a
  // Markdown heading.
  bool markdownheading_ = false;
  // The body lines read while no header came, and how many of them are
  // wider than the reader's page, when lines are stored as they are.
  long lines_ = 0;
  long wide_ = 0;
  // The section whose body is read.
  tindex* section_ = nullptr;
  // The first of a run of empty lines after a stored body line; kept as one
  // empty line when the shaper keeps paragraphs and a body line follows in
  // the same section.
  long gap_ = 0;
  // The last line handed to the shaper: a joined paragraph's pieces may be
  // stored at the empty line or the header that ends it.
  long shaped_ = 0;
  const storeline store_ = [this](std::string_view piece) { add(piece, shaped_); };
  // While a shaper that joins lines has a paragraph open, which ends at an
  // empty line, a header or the end; and while the blanks that begin a
  // joined line are dropped.
  bool open_ = false;
  bool dropping_ = false;
};

}  // namespace

tdocument readsections(textfile& inf, lineshaper& shape) {
  return sectionreader(inf, shape).read();
}

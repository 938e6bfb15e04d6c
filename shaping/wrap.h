// Wrapping body lines to the calculator's screen. A line, already converted
// (one byte is one calculator character), becomes pieces of at most `width`
// characters, a double quote counting two because it is written as two
// apostrophes; or, for the reader's small font, pieces that each fit the
// screen's pixels, every code as wide as its glyph. A line breaks at the last run of blanks that
// leaves the piece within the width, and the run is dropped; a word longer than the width is split
// at the width. Blanks inside a piece and the leading blanks of the line stay. A line of blanks
// only stays one line, cut to the width.
//
// The wrapper takes a line in parts, as it is read, and gives each piece as
// soon as it is settled, holding no more than a piece's width of the line
// (and counting, not holding, the blanks of a line that has only blanks so
// far). Time is linear in the line.
#ifndef SHAPING_WRAP_H_
#define SHAPING_WRAP_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/listformat.h"
#include "foundation/smallfont.h"
#include "foundation/textstring.h"

// The narrowest wrap width; the widest is maxline, the most a body line holds.
inline constexpr std::size_t minwrap = 8;

// A wrap width: `width` characters as a form writes them, or with `pixels`
// the reader's small font on the screen (foundation/smallfont.h); 0 for none.
struct wrapwidth {
  constexpr wrapwidth(std::size_t characters = 0, bool smallfont = false)
      : width(characters), pixels(smallfont) {}
  std::size_t width;
  bool pixels;
  // How wide the code c counts as `form` writes it.
  std::size_t of(unsigned char c, listform form) const {
    if (!pixels) return shownwidth(static_cast<char>(c), form);
    // A mended quote is its apostrophes.
    return c == quote && mendsquotes(form)
               ? mendedquote.size() * smallfontwidth[static_cast<unsigned char>(mendedquote[0])]
               : smallfontwidth[c];
  }
  // How wide `text` counts as `form` writes it.
  std::size_t of(std::string_view text, listform form) const {
    if (!pixels) return shownwidth(text, form);
    std::size_t w = 0;
    for (const char c : text) w += of(static_cast<unsigned char>(c), form);
    return w;
  }
  bool operator==(const wrapwidth&) const = default;
};
// A line of the small font fits the screen when all of its last glyph but
// the blank column after it does.
inline constexpr wrapwidth smallwrap{screenpixels + 1, true};
// The medium font's columns.
inline constexpr wrapwidth mediumwrap{21, false};

// Each piece found, none empty, in order.
using takepiece = std::function<void(std::string_view piece)>;

class wrapper {
 public:
  // For a screen `width` wide (minwrap to maxline characters, or the small
  // font's pixels), counted as `form` writes them.
  wrapper(wrapwidth width, listform form) : width_(width.width), measure_(width), form_(form) {}

  // A new line begins. Its pieces after the first are `later` characters
  // wide at most (a hanging indent takes the rest); when `split`, every
  // piece is as wide as it can be, blanks and all, as a code line is cut.
  void start(std::size_t later = 0, bool split = false);
  // The next part of the line.
  void add(std::string_view text, const takepiece& piece);
  // The line ends: gives the pieces left.
  void finish(const takepiece& piece);

 private:
  // The end of the longest piece from at on that fits.
  std::size_t fit(std::size_t at);
  // The first double quote held at or after `at`, or held_.size(). Each
  // `at` is at or after the one before, so no byte held is looked through
  // twice: a line that comes in one part is held whole, and a look from
  // each piece to the end would cost its length at every piece.
  std::size_t nextquote(std::size_t at);
  // Drops the first n bytes held.
  void drop(std::size_t n);
  // How wide the next piece may be, and how many blanks it holds.
  std::size_t room() const { return pieces_ == 0 ? width_ : later_; }
  std::size_t blanksroom() const { return room() / measure_.of(' ', form_); }
  void give(std::string_view piece, const takepiece& take) {
    ++pieces_;
    take(piece);
  }
  // Gives the pieces settled while `final` is false, all when true.
  void settle(bool final, const takepiece& piece);

  const std::size_t width_;
  const wrapwidth measure_;
  const listform form_;
  std::size_t later_ = 0;
  bool split_ = false;
  std::size_t pieces_ = 0;
  // The line from the start of the next piece, at held_[from_] on.
  std::string held_;
  std::size_t from_ = 0;
  // The next double quote held (npos for none known), and how far what is
  // held was looked through when there was none.
  std::size_t quote_ = std::string::npos;
  std::size_t looked_ = 0;
  // While the line has been blanks only: how many.
  bool blanksonly_ = true;
  std::size_t blanks_ = 0;
  // True while the blanks after a break are being dropped.
  bool dropping_ = false;
};

#endif  // SHAPING_WRAP_H_

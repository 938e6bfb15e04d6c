// Wrapping body lines to the calculator's screen. A line, already converted
// (one byte is one calculator character), becomes pieces of at most `width`
// characters, a double quote counting two because it is written as two
// apostrophes. A line breaks at the last run of blanks that leaves the piece
// within the width, and the run is dropped; a word longer than the width is
// split at the width. Blanks inside a piece and the leading blanks of the line
// stay. A line of blanks only stays one line, cut to the width.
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
#include "foundation/textstring.h"

// The narrowest wrap width; the widest is maxline, the most a body line holds.
inline constexpr std::size_t minwrap = 8;

// Each piece found, none empty, in order.
using takepiece = std::function<void(std::string_view piece)>;

class wrapper {
 public:
  // For a screen `width` (minwrap to maxline) characters wide, counted as
  // `form` writes them.
  wrapper(std::size_t width, listform form) : width_(width), form_(form) {}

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
  // How wide the next piece may be.
  std::size_t room() const { return pieces_ == 0 ? width_ : later_; }
  void give(std::string_view piece, const takepiece& take) {
    ++pieces_;
    take(piece);
  }
  // Gives the pieces settled while `final` is false, all when true.
  void settle(bool final, const takepiece& piece);

  const std::size_t width_;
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

// Wrapping body lines to the calculator's screen. A line, already converted
// (one byte is one calculator character), becomes pieces of at most `width`
// characters, a double quote counting two because it is written as two
// apostrophes. A line breaks at the last run of blanks that leaves the piece
// within the width, and the run is dropped; a word longer than the width is
// split at the width. Blanks inside a piece and the leading blanks of the line
// stay. A line of blanks only stays one line, cut to the width.
#ifndef DOCUMENT_WRAP_H_
#define DOCUMENT_WRAP_H_

#include <cstddef>
#include <functional>
#include <string_view>

#include "document/listformat.h"

inline constexpr std::size_t minwrap = 8;
inline constexpr std::size_t maxwrap = 255;

// Calls piece(p) for each piece of `line` for a screen `width` (minwrap to
// maxwrap) characters wide, counted as `form` writes them, in order, as it
// is found; none is empty. Time is linear in the line.
void wrapline(std::string_view line, std::size_t width, listform form,
              const std::function<void(std::string_view piece)>& piece);

#endif  // DOCUMENT_WRAP_H_

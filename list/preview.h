// The preview: the pages of a list as the calculator will hold them,
// drawn on standard output. Each page is a box of its strings, headed with its
// page number, each string as the calculator shows it on a stack level or on
// the reader's page. Codes
// of 128 and above are shown as the character of the first key in table order
// that is UTF-8 (not plain ASCII) and converts to that code, other codes with
// the calculator's own backslash form \nnn.
#ifndef LIST_PREVIEW_H_
#define LIST_PREVIEW_H_

#include <cstddef>
#include <string>

#include "foundation/listformat.h"
#include "foundation/smallfont.h"
#include "list/stringlist.h"
#include "table/tcvtlist.h"

// What the preview shows for each calculator code, and in how many columns;
// each shown is at most 4 bytes.
struct glyphs {
  std::string shown[256];
  std::size_t width[256];
};
glyphs glyphsof(const tcvtlist& cvts);

// A screen the preview draws. A stack level shows `width` columns and ends a
// wider string with "…" in the last one; the reader's page draws each code
// `pixels` wide in the small font (letters as capitals, a letter with a mark
// as its base capital) and cuts a string at the screen's edge, leaving out a
// glyph it cuts, in a box as wide as the widest line it shows (`width` at
// least).
struct screen {
  std::size_t width;
  const unsigned char* pixels = nullptr;
};
inline constexpr screen stackscreen{stackwidth};
inline constexpr screen readerscreen{readerwidth, smallfontwidth};

// The preview of `list` sent in `form` (unless its texts are held already),
// ending with the line that tells what the calculator's BYTES command will show
// for the list it holds, and which calculator can receive it.
std::string preview(const stringlist& list, const glyphs& g, screen shown = stackscreen,
                    listform form = listform::transfer);

#endif  // LIST_PREVIEW_H_

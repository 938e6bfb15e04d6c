// Writing a list (foundation/listformat.h) in one of its three forms, and what
// the calculator holds of a text each form sends.
#ifndef LIST_LISTWRITER_H_
#define LIST_LISTWRITER_H_

#include <string>
#include <string_view>

#include "foundation/listformat.h"
#include "foundation/textfile.h"
#include "list/stringlist.h"

// Writes `list` to `outf`, already created, in `form`: one write statement
// for the start, one for each string, one for the end. Stops as the text
// file does (101 for a full disk).
void writelist(textfile& outf, const stringlist& list, listform form = listform::transfer);

// What the calculator holds for `text` sent in `form`: what this writer
// writes of it, read as the calculator reads it (list/listreader.h).
std::string calculatortext(std::string_view text, listform form);

#endif  // LIST_LISTWRITER_H_

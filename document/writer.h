// The calculator list writer. buildlist lays a document out as the list of
// strings (document/listformat.h); writelist writes that list to a file in
// one of the forms.
#ifndef DOCUMENT_WRITER_H_
#define DOCUMENT_WRITER_H_

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/listformat.h"
#include "foundation/textfile.h"

// One string of the list: its text before any mend, and the source line it
// comes from (0 for a filler), for messages.
struct liststring {
  std::string_view text;
  long line;
};

// The strings of a list in order. Body texts are the document's own, so the
// list is used while the document lives; index and header texts are made
// here and kept in `made`.
struct stringlist {
  std::vector<liststring> strings;
  std::deque<std::string> made;
};

// The list of `doc`, to be written in `form`. Warns of each text holding a
// double quote when the form mends it, and, with a `width`, of header
// strings that the calculator shows wider than that.
stringlist buildlist(const tdocument& doc, std::size_t width = 0,
                     listform form = listform::transfer);

// The memory the list takes while a calculator without a card receives it
// in the transfer form: the file's bytes and 9 a string. buildlist warns
// when it is more than a 48GX holds.
std::size_t memoryneeded(const stringlist& list);

// Writes `list` to `outf`, already created, in `form`: one write statement
// for the start, one for each string, one for the end. Stops as the text
// file does (101 for a full disk).
void writelist(textfile& outf, const stringlist& list, listform form = listform::transfer);

#endif  // DOCUMENT_WRITER_H_

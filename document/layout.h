// Laying a document out as the list of strings (document/listformat.h): the
// index pages, then each section from the top of a page.
#ifndef DOCUMENT_LAYOUT_H_
#define DOCUMENT_LAYOUT_H_

#include <cstddef>

#include "document/document.h"
#include "document/listformat.h"

// The list of `doc`, to be written in `form`. Warns of each text holding a
// double quote when the form mends it, in the transfer form of the first
// backslash code the calculator turns into another character, in all but the
// binary form of a CR LF, which the calculator turns into LF, with a
// `width` of header strings that the calculator shows wider than that, and
// of a list larger than a 48GX without a card receives.
stringlist buildlist(const tdocument& doc, std::size_t width = 0,
                     listform form = listform::transfer);

#endif  // DOCUMENT_LAYOUT_H_

#include "document/listsize.h"

std::size_t memoryneeded(const stringlist& list, listform form) {
  if (form == listform::binary) {
    // The header, then the list's prolog and end and each string's prolog
    // and length, 5 nibbles each, and two nibbles a code.
    std::size_t nibbles = 10;
    for (const liststring& s : list.strings) nibbles += 10 + 2 * shownwidth(s.text, form);
    return binaryheader.size() + (nibbles + 1) / 2;
  }
  // The header and its LF, the opener, the closer and its CR LF; each string
  // its quotes and CR LF.
  std::size_t bytes = transferheader.size() + 1 + listopen.size() + listclose.size() + 2;
  for (const liststring& s : list.strings) bytes += shownwidth(s.text) + 4 + 9;
  return bytes;
}

std::string receivers(std::size_t memory, listform form) {
  const receivelimit limit = receivelimitof(form);
  if (memory <= limit.sx) return "a 48SX or a 48GX can receive it";
  if (memory <= limit.gx) return "a 48GX can receive it, a 48SX without a RAM card cannot";
  return "neither a 48GX nor a 48SX can receive it without a RAM card";
}

#include "list/listsize.h"

std::size_t memorycount::total() const {
  if (form_ == listform::binary) {
    // The header, then the list's prolog and end and each string's prolog
    // and length, 5 nibbles each, and two nibbles a code.
    const std::size_t nibbles = 10 + 10 * strings_ + 2 * shown_;
    return binaryheader.size() + (nibbles + 1) / 2;
  }
  // The header and its LF, the opener, the closer and its CR LF; each string
  // its quotes and CR LF, and 9 more while it is read.
  return transferheader.size() + 1 + listopen.size() + listclose.size() + 2 + shown_ +
         (4 + 9) * strings_;
}

std::size_t memoryneeded(const stringlist& list, listform form) {
  memorycount memory(form);
  list.walk([&](std::span<const liststring> block) {
    for (const liststring& s : block) memory.add(shownwidth(s.text, form));
  });
  return memory.total();
}

std::string receivers(std::size_t memory, listform form) {
  const receivelimit limit = receivelimitof(form);
  if (memory <= limit.sx) return "a 48SX or a 48GX can receive it";
  if (memory <= limit.gx) return "a 48GX can receive it, a 48SX without a RAM card cannot";
  return "neither a 48GX nor a 48SX can receive it without a RAM card";
}

#include "document/listsize.h"

std::size_t memoryneeded(const stringlist& list) {
  // The header and its LF, the opener, the closer and its CR LF; each string
  // its quotes and CR LF.
  std::size_t bytes = transferheader.size() + 1 + listopen.size() + listclose.size() + 2;
  for (const liststring& s : list.strings) bytes += shownwidth(s.text) + 4 + 9;
  return bytes;
}

std::string receivers(std::size_t memory) {
  if (memory <= sxmemory) return "a 48SX or a 48GX can receive it";
  if (memory <= gxmemory) return "a 48GX can receive it, a 48SX without a RAM card cannot";
  return "neither a 48GX nor a 48SX can receive it without a RAM card";
}

#include "document/reader.h"

#include <memory>
#include <utility>

namespace {

bool beginsheader(const linestr& stbuff) { return stbuff.len > 0 && stbuff.data[0] == '['; }

}  // namespace

void extractname(linestr& stbuff) {
  for (std::size_t i = 1; i < stbuff.len && stbuff.data[i] != ']'; ++i)
    stbuff.data[i - 1] = stbuff.data[i];
  stbuff.len = stbuff.len >= 2 ? static_cast<std::uint8_t>(stbuff.len - 2) : 0;
}

tdocument readsections(textfile& inf) {
  tdocument doc;
  linestr stbuff{};
  // After the first pass the buffer already holds the header that ended the
  // previous body, or a name that itself begins with "[" and is extracted
  // again; so the first loop reads only the preamble.
  while (!inf.eof()) {
    while (!inf.eof() && !beginsheader(stbuff)) inf.readline(stbuff);
    extractname(stbuff);
    auto indexp = std::make_unique<tindex>();
    indexp->info = stbuff;
    while (!inf.eof() && !beginsheader(stbuff)) {
      inf.readline(stbuff);
      if (!beginsheader(stbuff) && stbuff.len != 0) {
        auto bodyp = std::make_unique<tline>();
        bodyp->info = stbuff;
        doc.bodylist.append(std::move(bodyp));
        ++indexp->lines;
      }
    }
    doc.indexlist.append(std::move(indexp));
  }
  return doc;
}

// Laying a document out as the list of strings (foundation/listformat.h): the
// index pages, then each section from the top of a page, but for a section
// that leads into the next (source/document.h), whose header string stands
// at the top of the next one's page, before that one's header.
#ifndef LIST_LAYOUT_H_
#define LIST_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/listformat.h"
#include "list/stringlist.h"
#include "shaping/wrap.h"
#include "source/document.h"

// The list of a document, its index and header strings made as it is
// walked. The document outlives it.
class laidlist final : public stringlist {
 public:
  explicit laidlist(const tdocument& doc);
  std::size_t count() const override { return count_; }
  void walk(const visit& each) const override;

 private:
  friend laidlist buildlist(const tdocument& doc, wrapwidth width, listform form);
  // The strings on section i's pages: its header and body lines, after the
  // header strings of the sections that lead into it.
  int ownstrings(int i) const;

  const tdocument& doc_;
  std::vector<int> page_;  // the page section i starts on
  std::size_t count_ = 0;
  // What each string lacks, once the notes have looked at every string:
  // string k's in bits 2 (k % 4) and up of byte k / 4.
  std::vector<std::uint8_t> lacks_;
};

// The list of `doc`, to be written in `form`. Warns of each text holding a
// double quote when the form mends it, in the transfer form of the first
// backslash code the calculator turns into another character, in all but the
// binary form of a CR LF, which the calculator turns into LF, with a
// `width` of header strings that the calculator shows wider than that, and
// of a list larger than a 48GX without a card receives.
laidlist buildlist(const tdocument& doc, wrapwidth width = {}, listform form = listform::transfer);

#endif  // LIST_LAYOUT_H_

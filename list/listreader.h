// Reading a list file the way the calculator reads it, for the preview: the
// transfer form (its header's translation mode, 1 when it gives none, then
// one list of strings) or the binary object. What the calculator would not take as one list of
// strings is refused, naming the byte where it goes wrong.
#ifndef LIST_LISTREADER_H_
#define LIST_LISTREADER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/listformat.h"

// How a list file starts: the transfer form's header up to its settings, or
// the binary one up to the revision letter.
inline constexpr std::string_view transferstart =
    transferheader.substr(0, transferheader.find(' '));
inline constexpr std::string_view binarystart = binaryheader.substr(0, binaryheader.find('-'));

// A string of the transfer form as the calculator holds it, received in
// translation mode `mode`: from mode 1 on CR LF becomes LF; in mode 3 every
// backslash code (foundation/listformat.h) is read as its code, in mode 2 only
// those of the codes below 160 ("\\", "\000" to "\159" and the two-character
// codes), as the 48SX and 48GX ROMs do.
std::string received(std::string_view text, int mode);
// As received, appending to `out`.
void appendreceived(std::string& out, std::string_view text, int mode);

struct listfile {
  // The strings as the calculator holds them, one after another: string k
  // ends at ends[k].
  std::string texts;
  std::vector<std::size_t> ends;
  std::size_t count() const { return ends.size(); }
  std::string_view string(std::size_t k) const {
    const std::size_t from = k == 0 ? 0 : ends[k - 1];
    return std::string_view(texts).substr(from, ends[k] - from);
  }
  // Why the file is not one list of strings, and the offset of the byte
  // where it goes wrong; empty when it is one.
  std::string error;
  std::size_t at = 0;
};

// The list that `bytes`, a whole file beginning with transferstart or
// binarystart, holds. More strings than a calculator can hold, a string
// longer than its length field counts, or a file longer than any calculator
// takes, are refused (list/listsize.h).
listfile readlistfile(std::string_view bytes);

#endif  // LIST_LISTREADER_H_

/*
 * Reads a conversion table, a key line followed by a code line for each entry, into a list in file
 * order, and looks keys up in it. That order matters: a lookup returns the first entry that
 * matches.
 */
#include "conversion/cvtlist.h"

#include <memory>
#include <string>
#include <utility>

#include "foundation/warnings.h"

tcvtlist readcvtlist(textfile& inf) {
  tcvtlist cvts;
  inf.skipbom();
  // Taken after the byte order mark is skipped, so a file that holds nothing else gets no warning.
  const bool hasbytes = !inf.eof();
  while (!inf.eof() && !inf.eoln()) {
    auto convt = std::make_unique<tcvt>();
    inf.readline(convt->inp);
    const std::int32_t code = inf.readinteger();
    // Keeps the low 8 bits: -1 becomes 255 and 321 becomes 65.
    convt->out = static_cast<std::uint8_t>(code);
    if (code < 0 || code > 255) {
      warnings().note("code range", inf.shownname(), inf.line(), [&] {
        return "code " + std::to_string(code) + " is not a calculator character (0 to 255); " +
               std::to_string(convt->out) + " is used";
      });
    }
    inf.skipline();
    cvts.append(std::move(convt), inf.shownname(), inf.line());
  }
  if (hasbytes && cvts.count() == 0) {
    warnings().note("table empty", inf.shownname(), 1, [] {
      return std::string("the first line is empty, which ends the table: no entry is loaded");
    });
  }
  return cvts;
}

tcvtlist loadcvtlist(const std::string& name, std::string_view missing, fileid* id) {
  textfile inf;
  inf.assign(name, missing);
  inf.reset();
  if (id != nullptr) *id = inf.id();
  tcvtlist cvts = readcvtlist(inf);
  inf.close();
  return cvts;
}

const tcvt* find(const tcvtlist& P, std::string_view st) {
  // Keys hold at most maxkey bytes, so a longer candidate is compared by its beginning alone.
  st = st.substr(0, maxkey);
  return P.firstthat([st](const tcvt& cvtp) { return match(cvtp, st); });
}

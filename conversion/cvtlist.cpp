#include "conversion/cvtlist.h"

#include <memory>
#include <utility>

tcvtlist readcvtlist(textfile& inf) {
  tcvtlist cvts(50, 10);
  while (!inf.eof() && !inf.eoln()) {
    auto convt = std::make_unique<tcvt>();
    inf.readline(convt->inp);
    convt->out = static_cast<std::uint8_t>(inf.readinteger());
    inf.skipline();
    cvts.append(std::move(convt));
  }
  return cvts;
}

tcvtlist loadcvtlist() {
  textfile inf;
  inf.assign(cvtfilename);
  inf.reset();
  tcvtlist cvts = readcvtlist(inf);
  inf.close();
  return cvts;
}

const tcvt* find(const tcvtlist& P, std::string_view st) {
  st = st.substr(0, maxkey);
  const auto test = [st](const tcvt& cvtp) { return match(cvtp, st); };
  // Only entries whose first key byte equals the candidate's can match, so
  // the scan may skip straight to them; it still goes in table order.
  if (st.empty()) return P.firstthat(test);
  return P.firstthat(static_cast<unsigned char>(st[0]), test);
}

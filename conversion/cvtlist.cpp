#include "conversion/cvtlist.h"

#include <memory>
#include <utility>

tcvtlist readcvtlist(textfile& inf) {
  tcvtlist cvts;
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
  if (st.empty()) return P.firstthat(test);
  // Only entries whose key field holds the candidate's last byte at the same
  // place can match, so the scan skips straight to them, still in table
  // order. The last byte is the one that rules out most entries: the earlier
  // bytes were already matched by the lookup of the shorter candidate.
  const std::size_t last = st.size() - 1;
  return P.firstthat(last, static_cast<unsigned char>(st[last]), test);
}

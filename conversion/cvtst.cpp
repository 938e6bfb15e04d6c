#include "conversion/cvtst.h"

#include <algorithm>
#include <cstdint>

#include "foundation/utf8.h"

std::string_view sequenceat(std::string_view text, std::size_t at) {
  return text.substr(at, std::max<std::size_t>(1, utf8sequence(text, at)));
}

void cvtst(const tcvtlist& PC, tline& P, std::vector<std::size_t>& left) {
  left.clear();
  P.info.len = static_cast<std::uint8_t>(PC.scan().convert(P.info.view(), P.info.data, left));
}

void cvtline(const tcvtlist& PC, std::string_view line, std::string& out,
             std::vector<std::size_t>& left) {
  left.clear();
  out.resize(line.size());
  out.resize(PC.scan().convert(line, reinterpret_cast<unsigned char*>(out.data()), left));
}

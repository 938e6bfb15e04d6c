#include "conversion/cvtst.h"

#include <algorithm>
#include <cstdint>

#include "foundation/utf8.h"

std::string_view sequenceat(std::string_view text, std::size_t at) {
  return text.substr(at, std::max<std::size_t>(1, utf8sequence(text, at)));
}

std::size_t cvtst(const tcvtlist& PC, tline& P) {
  const keyscan::converted c = PC.scan().convert(P.info.view(), P.info.data);
  P.info.len = static_cast<std::uint8_t>(c.size);
  return c.unconverted;
}

std::size_t cvtline(const tcvtlist& PC, std::string_view line, std::string& out) {
  out.resize(line.size());
  const keyscan::converted c =
      PC.scan().convert(line, reinterpret_cast<unsigned char*>(out.data()));
  out.resize(c.size);
  return c.unconverted;
}

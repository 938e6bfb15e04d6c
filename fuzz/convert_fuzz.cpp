// Loads a conversion table from the input and converts a text with it. The
// input up to its first empty line is the table, the rest (cut to 255 bytes)
// the text; without an empty line the input is both. Checks: loading stops
// only with 106, a record keeps the first 255 bytes of what the converter
// gives for the whole text, which is what the rules' plain lookups give, and
// an empty table changes nothing.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/cvtst.h"
#include "table/loadcvtlist.h"
#include "testing/memchannel.h"
#include "testing/reference.h"
#include "testing/stoptrap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find("\r\n\r\n");
  const std::string_view tablebytes = split == input.npos ? input : input.substr(0, split + 4);
  const std::string_view text =
      (split == input.npos ? input : input.substr(split + 4)).substr(0, maxline);
  memchannel table(tablebytes);

  std::optional<tcvtlist> cvts;
  const std::optional<int> code = stopcode([&] {
    textfile inf;
    inf.reset(table);
    cvts.emplace(readcvtlist(inf));
    inf.close();
  });
  if (code) {
    if (*code != badnumber) std::abort();
    return 0;
  }

  tline line{};
  line.info.assign(text);
  std::vector<leftrun> left;
  const std::size_t length = cvtst(*cvts, line, left);
  std::string out;
  const std::string_view whole = cvtline(*cvts, text, out, left);
  if (length != whole.size() || line.info.view() != whole.substr(0, maxline)) std::abort();
  // The fast scan gives what the plain lookups of the rules give (cvtline
  // also joins runs of superscript entries, which the scan leaves alone).
  std::string scanned;
  std::vector<leftrun> scannedleft;
  const std::string_view fast = cvts->scan().convert(text, scanned, scannedleft);
  const converted want = reference(*cvts, std::string(text));
  if (fast != want.text || positions(scannedleft) != want.left) std::abort();
  if (cvts->count() == 0 && line.info.view() != text) std::abort();
  return 0;
}

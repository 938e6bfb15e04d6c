#include "shaping/converter.h"

#include <string>

#include "foundation/warnings.h"
#include "table/cvtst.h"

namespace {

void notecut(std::string_view source, long line, std::string_view what) {
  warnings().note("replaced long", source, line, [&] {
    return "the table's replacement texts make the " + std::string(what) + " longer than " +
           std::to_string(maxline) + " bytes: the rest is cut";
  });
}

}  // namespace

std::string_view converter::line(std::string_view text, std::string_view source, long number) {
  const std::string_view result = cvtline(cvts_, text, converted_, left_);
  unconverted_(source, number, result, left_);
  return result;
}

std::string_view converter::keptline(std::string_view text, std::string_view source, long number) {
  std::string_view result = cvtline(cvts_, text, converted_, left_);
  if (keepline(result, left_) > maxline) cut_.push_back(number);
  unconverted_(source, number, result, left_);
  return result;
}

void converter::names(tdocument& doc) {
  for (const long line : cut_) notecut(doc.source, line, "line");
  cvtbody(
      cvts_, doc.indexlist,
      [&](int i, std::string_view text, const std::vector<leftrun>& left) {
        unconverted_(doc.source, doc.lineofsection(i), text, left);
      },
      [&](int i) { notecut(doc.source, doc.lineofsection(i), "section name"); });
}

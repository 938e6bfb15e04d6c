#include "shaping/converter.h"

#include <algorithm>
#include <string>

#include "foundation/utf8.h"
#include "foundation/warnings.h"
#include "table/cvtst.h"
#include "table/loadcvtlist.h"

namespace {

void notecut(std::string_view source, long line, std::string_view what) {
  warnings().note("replaced long", source, line, [&] {
    return "the table's replacement texts make the " + std::string(what) + " longer than " +
           std::to_string(maxline) + " bytes: the rest is cut";
  });
}

}  // namespace

std::string_view converter::convert(std::string_view text) {
  const std::string_view result = cvtline(cvts_, text, converted_, left_);
  if (!missing_ || left_.empty()) return result;
  replaced_.clear();
  kept_.clear();
  std::size_t copied = 0;
  for (std::size_t k = 0; k < left_.size();) {
    // Runs that meet are one span: a character may reach over their edge,
    // never beyond the span, whose bytes the table did not give.
    const std::size_t from = left_[k].at;
    std::size_t end = from + left_[k].count;
    for (++k; k < left_.size() && left_[k].at == end; ++k) end += left_[k].count;
    for (std::size_t at = from; at < end;) {
      const std::size_t n = utf8sequence(result, at);
      replaced_.append(result.substr(copied, at - copied));
      if (n > 1 && at + n <= end) {
        replaced_ += *missing_;
        at += n;
      } else {
        if (kept_.empty() || kept_.back().at + kept_.back().count != replaced_.size())
          kept_.push_back({replaced_.size(), 0});
        ++kept_.back().count;
        replaced_ += result[at];
        ++at;
      }
      copied = at;
    }
  }
  replaced_.append(result.substr(copied));
  left_.swap(kept_);
  return replaced_;
}

std::string_view converter::line(std::string_view text, std::string_view source, long number) {
  const std::string_view result = convert(text);
  unconverted_(source, number, result, left_);
  return result;
}

std::size_t converter::splitbefore(std::string_view text) const {
  // The places looked at, from the end: a few suffice but for a table made
  // to have candidates everywhere.
  constexpr std::size_t tried = 4096;
  const std::size_t last = text.size() > tried ? text.size() - tried : 1;
  for (std::size_t at = text.size() - 1; at >= last && at > 0; --at) {
    bool inside = false;
    for (std::size_t k = 1; k <= 3 && k <= at && !inside; ++k)
      inside = utf8sequence(text, at - k) > k;
    // A candidate begins at most maxkey - 1 bytes before the byte at `at`
    // and reaches it when the bytes up to it begin some key.
    for (std::size_t from = at - std::min(at, maxkey - 1); from < at && !inside; ++from)
      inside = cvts_.scan().beginskey(static_cast<unsigned char>(text[from])) &&
               find(cvts_, text.substr(from, at - from + 1)) != nullptr;
    if (!inside) return at;
  }
  return 0;
}

std::string_view converter::text(std::string_view text) { return convert(text); }

std::string_view converter::keptline(std::string_view text, std::string_view source, long number) {
  std::string_view result = convert(text);
  if (keepline(result, left_) > maxline) cut_.push_back(number);
  unconverted_(source, number, result, left_);
  return result;
}

void converter::names(tdocument& doc) {
  for (const long line : cut_) notecut(doc.source, line, "line");
  int i = 0;
  doc.indexlist.foreach([&](tline& record) {
    std::string_view result = convert(record.info.view());
    if (keepline(result, left_) > maxline)
      notecut(doc.source, doc.lineofsection(i), "section name");
    if (result.data() != record.info.view().data()) record.info.assign(result);
    if (!left_.empty()) unconverted_(doc.source, doc.lineofsection(i), record.info.view(), left_);
    ++i;
  });
}

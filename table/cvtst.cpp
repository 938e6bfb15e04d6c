#include "table/cvtst.h"

#include <algorithm>
#include <string>

std::size_t cvtst(const tcvtlist& PC, tline& P, std::vector<leftrun>& left) {
  // One buffer for every line, so that converting stores no new memory.
  thread_local std::string converted;
  const std::string_view result = cvtline(PC, P.info.view(), converted, left);
  if (result.data() != P.info.view().data()) P.info.assign(result);
  if (result.size() > maxline) {
    // The runs of the kept bytes only.
    std::erase_if(left, [](const leftrun& run) { return run.at >= maxline; });
    if (!left.empty()) left.back().count = std::min(left.back().count, maxline - left.back().at);
  }
  return result.size();
}

std::string_view cvtline(const tcvtlist& PC, std::string_view line, std::string& out,
                         std::vector<leftrun>& left) {
  left.clear();
  return PC.scan().convert(line, out, left);
}

#include "table/cvtst.h"

#include <algorithm>
#include <string>

std::size_t cvtst(const tcvtlist& PC, tline& P, std::vector<leftrun>& left) {
  // One buffer for every line, so that converting stores no new memory.
  thread_local std::string converted;
  std::string_view result = cvtline(PC, P.info.view(), converted, left);
  if (result.data() != P.info.view().data()) P.info.assign(result);
  return keepline(result, left);
}

std::string_view cvtline(const tcvtlist& cvts, std::string_view line, std::string& out,
                         std::vector<leftrun>& left) {
  left.clear();
  return cvts.scan().convert(line, out, left);
}

std::size_t keepline(std::string_view& result, std::vector<leftrun>& left) {
  const std::size_t length = result.size();
  if (length <= maxline) return length;
  result = result.substr(0, maxline);
  std::erase_if(left, [](const leftrun& run) { return run.at >= maxline; });
  if (!left.empty()) left.back().count = std::min(left.back().count, maxline - left.back().at);
  return length;
}

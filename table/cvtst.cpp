#include "table/cvtst.h"

#include <algorithm>
#include <string>

namespace {

// Where the first run of superscripts at or after `from` in `line` begins,
// its length in `run`; the end of `line` and 0 for none.
std::size_t nextrun(const raisedkeys& raised, std::string_view line, std::size_t from,
                    std::size_t& run) {
  for (std::size_t at = from; at < line.size(); ++at) {
    run = raised.runat(line, at);
    if (run != 0) return at;
  }
  run = 0;
  return line.size();
}

}  // namespace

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
  const raisedkeys& raised = cvts.raised();
  std::size_t run = 0;
  std::size_t at = raised.any() ? nextrun(raised, line, 0, run) : line.size();
  if (run == 0) return cvts.scan().convert(line, out, left);
  // The text between runs is converted as a text of its own, each run
  // written as table/raised.h says.
  thread_local std::string part;
  thread_local std::vector<leftrun> partleft;
  std::string& joined = out;
  joined.clear();
  for (std::size_t from = 0;; at = nextrun(raised, line, from, run)) {
    partleft.clear();
    const std::string_view done = cvts.scan().convert(line.substr(from, at - from), part, partleft);
    for (const leftrun& r : partleft) left.push_back({joined.size() + r.at, r.count});
    joined += done;
    if (run == 0) break;
    raised.writerun(line.substr(at, run), joined);
    from = at + run;
  }
  return joined;
}

std::size_t keepline(std::string_view& result, std::vector<leftrun>& left) {
  const std::size_t length = result.size();
  if (length <= maxline) return length;
  result = result.substr(0, maxline);
  std::erase_if(left, [](const leftrun& run) { return run.at >= maxline; });
  if (!left.empty()) left.back().count = std::min(left.back().count, maxline - left.back().at);
  return length;
}

#include "foundation/warnings.h"

#include <algorithm>

#include "foundation/fdio.h"
#include "foundation/runerror.h"

std::vector<std::string> twarnings::take() {
  std::vector<std::string> lines;
  for (noted& n : noted_) {
    std::sort(n.lines.begin(), n.lines.end());
    n.lines.erase(std::unique(n.lines.begin(), n.lines.end()), n.lines.end());
    std::string line = std::string(programname) + ": ";
    if (!n.file.empty()) {
      line += escaped(n.file) + ":";
      if (n.line > 0) line += std::to_string(n.line) + ":";
      line += " ";
    }
    line += "warning: " + n.text;
    const std::size_t more = n.lines.size() - 1;
    if (more > 0)
      line += " (and " + std::to_string(more) + (more == 1 ? " more line)" : " more lines)");
    lines.push_back(line + "\n");
  }
  noted_.clear();
  return lines;
}

void twarnings::report() {
  const std::vector<std::string> lines = take();
  if (quiet) return;
  for (const std::string& line : lines) tell(line);
}

twarnings& warnings() {
  static twarnings run;
  return run;
}

/*
 * Turns noted places into finished warning lines and writes them out. Notes gather in the one
 * object warnings() returns; take() formats and forgets them, and report() passes the lines to
 * tell(). To have every place told, verbose must be set before the first note, as places are
 * gathered only while it is set.
 */
#include "foundation/warnings.h"

#include <algorithm>

#include "foundation/fdio.h"
#include "foundation/runerror.h"

namespace {

std::string warningline(std::string_view file, long line, std::string_view text) {
  std::string out = std::string(programname) + ": ";
  if (!file.empty()) {
    out += escaped(file) + ":";
    if (line > 0) out += std::to_string(line) + ":";
    out += " ";
  }
  return out.append("warning: ").append(text);
}

}  // namespace

std::vector<std::string> twarnings::take() {
  std::vector<std::string> lines;
  for (noted& n : noted_) {
    if (verbose) {
      // A place noted twice is told once, with its first text.
      std::stable_sort(n.places.begin(), n.places.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      long last = -1;
      for (const auto& [line, text] : n.places) {
        if (line != last) lines.push_back(warningline(n.file, line, text) + "\n");
        last = line;
      }
      continue;
    }
    // Places are mostly noted in reading order.
    if (!std::is_sorted(n.lines.begin(), n.lines.end())) std::sort(n.lines.begin(), n.lines.end());
    n.lines.erase(std::unique(n.lines.begin(), n.lines.end()), n.lines.end());
    std::string line = warningline(n.file, n.line, n.text);
    const std::size_t more = n.lines.size() - 1;
    if (more > 0)
      line += " (and " + std::to_string(more) + (more == 1 ? " more line)" : " more lines)");
    lines.push_back(line + "\n");
  }
  noted_.clear();
  return lines;
}

void twarnings::report() {
  // Taken before the quiet test, so the notes are forgotten either way.
  const std::vector<std::string> lines = take();
  if (quiet) return;
  for (const std::string& line : lines) tell(line);
}

twarnings& warnings() {
  static twarnings run;
  return run;
}

// Warnings: what the user should know about a run that goes on, with the list
// and the exit status unchanged. Each kind is told once per run, at its first
// place (the lowest line noted), with how many more lines have it:
//
//   calclist: notes.txt:12: warning: TEXT (and 3 more lines)
//
// A warning without a file is "calclist: warning: TEXT". When verbose, each
// kind is told at every place instead, a line each. Warnings go to standard
// error only, and not at all when quiet.
#ifndef FOUNDATION_WARNINGS_H_
#define FOUNDATION_WARNINGS_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/shown.h"

class twarnings {
 public:
  // Notes one place of `kind`. text() gives the warning's text and is called
  // only when this place becomes the kind's first.
  template <class Text>
  void note(std::string_view kind, std::string_view file, long line, Text&& text) {
    for (noted& n : noted_) {
      if (n.kind != kind) continue;
      if (n.lines.back() != line) {
        n.lines.push_back(line);
        if (verbose) n.places.push_back({line, text()});
      }
      if (line < n.line) {
        n.file = file;
        n.line = line;
        n.text = text();
      }
      return;
    }
    noted_.push_back({std::string(kind), std::string(file), line, text(), {line}, {}});
    if (verbose) noted_.back().places.push_back({line, noted_.back().text});
  }

  // The warning lines noted so far, in the order their kinds were first
  // noted, each ending in LF; forgets them.
  std::vector<std::string> take();
  // Writes take() to standard error, unless quiet.
  void report();

  bool quiet = false;
  bool verbose = false;

 private:
  struct noted {
    std::string kind;
    std::string file;
    long line;
    std::string text;
    std::vector<long> lines;  // every place noted, repeats included
    // When verbose, every place with its text.
    std::vector<std::pair<long, std::string>> places;
  };
  std::vector<noted> noted_;
};

// The warnings of this run.
twarnings& warnings();

#endif  // FOUNDATION_WARNINGS_H_

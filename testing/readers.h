// Reading a source in a test: a shaper that records each line as a reader
// hands it over, and a compact dump of what a reader makes of a text.
#ifndef TESTING_READERS_H_
#define TESTING_READERS_H_

#include <string>
#include <string_view>

#include "source/source.h"
#include "testing/memchannel.h"

// Stores each line whole, with its style after it: "{2}" for a hanging
// indent of two, "{code}" for a line cut at the width.
class recordlines final : public lineshaper {
 public:
  std::size_t keeps() const override { return std::string::npos; }
  bool paragraphs() const override { return true; }
  bool joins() const override { return false; }
  void begin(long, const linestyle& style) override {
    line_.clear();
    style_.clear();
    if (!style.indent.empty()) style_ += "{" + std::to_string(style.indent.size()) + "}";
    if (style.split) style_ += "{code}";
  }
  void add(std::string_view piece, const storeline&) override { line_.append(piece); }
  void end(const storeline& store) override { store(line_ + style_); }
  void discard() override {}
  // As wide as the stack shows, counting bytes.
  bool fits(std::string_view text) override { return text.size() <= 17; }

 private:
  std::string line_;
  std::string style_;
};

// "Name(lines) / line|line ..." for each section, joined by " # ".
inline std::string readdump(sourcereader read, const std::string& text) {
  memchannel source(text);
  textfile inf;
  inf.reset(source);
  recordlines shape;
  const tdocument doc = read(inf, shape);
  inf.close();
  std::string out;
  int c = 0;
  for (int i = 0; i < doc.indexlist.count(); ++i) {
    const tindex& s = doc.indexlist.at(i);
    if (i > 0) out += " # ";
    out += std::string(s.info.view()) + "(" + std::to_string(s.lines) + ") /";
    for (int k = 0; k < s.lines; ++k, ++c)
      out += (k == 0 ? " " : "|") + std::string(doc.bodylist.at(c).info.view());
  }
  return out;
}

#endif  // TESTING_READERS_H_

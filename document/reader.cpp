#include "document/reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "foundation/utf8.h"
#include "foundation/warnings.h"

namespace {

bool beginsheader(const linestr& stbuff) { return stbuff.len > 0 && stbuff.data[0] == '['; }

// Warns of a header whose name is not simply the text between its brackets.
void checkheader(const tdocument& doc, long line, const linestr& header) {
  const std::string_view text = header.view();
  const std::size_t close = text.find(']', 1);
  if (close == text.size() - 1) return;
  const bool noclose = close == std::string_view::npos;
  warnings().note(noclose ? "header without ]" : "bytes after ]", doc.source, line, [&] {
    linestr name = header;
    extractname(name);
    return "header " + shown(text) +
           (noclose ? " has no \"]\"" : " has bytes after its first \"]\"") +
           ": the section is named " + shown(name.view());
  });
}

// Warns of a line longer than the 255 bytes kept of it.
void notecut(const tdocument& doc, long line, std::string_view kept) {
  warnings().note("cut line", doc.source, line, [&] {
    return std::string("line longer than 255 bytes: cut to 255") +
           (endsinsideutf8(kept) ? ", through a UTF-8 character" : "");
  });
}

// The line just read, and the part of it the buffer holds.
struct sourceline {
  std::string bytes;  // the first needs() bytes
  std::size_t length = 0;
  long number = 0;
};

// Reads one line into `line` and the buffer, keeping `needs` bytes of it,
// and notes whether it holds an LF and whether it is cut: a header to 255
// bytes, a body line to the `bodykept` bytes its shaper keeps.
void readinto(textfile& inf, const tdocument& doc, std::size_t needs, std::size_t bodykept,
              sourceline& line, linestr& stbuff, bool& sawlf) {
  inf.readline(line.bytes, needs);
  line.length = line.bytes.size() + inf.cut();
  line.number = inf.line();
  stbuff.assign(line.bytes);
  sawlf = sawlf || line.bytes.find(static_cast<char>(lf)) != std::string::npos;
  const std::size_t kept = beginsheader(stbuff) ? maxline : bodykept;
  if (line.length > kept) notecut(doc, line.number, stbuff.view());
}

}  // namespace

void extractname(linestr& stbuff) {
  for (std::size_t i = 1; i < stbuff.len && stbuff.data[i] != ']'; ++i)
    stbuff.data[i - 1] = stbuff.data[i];
  stbuff.len = stbuff.len >= 2 ? static_cast<std::uint8_t>(stbuff.len - 2) : 0;
}

tdocument readsections(textfile& inf, lineshaper& shape) {
  tdocument doc;
  doc.source = inf.shownname();
  inf.skipbom();
  const std::size_t needs = std::max(shape.needs(), maxline);
  constexpr std::size_t nolimit = std::string::npos;
  sourceline line;
  linestr stbuff{};
  // True while the buffer holds a line just read, not a name left by an
  // extraction; only such a line is a header of the source.
  bool fresh = false;
  bool sawheader = false;
  bool sawlf = false;
  long headerline = 0;
  // After the first pass the buffer already holds the header that ended the
  // previous body, or a name that itself begins with "[" and is extracted
  // again; so the first loop reads only the preamble.
  while (!inf.eof()) {
    while (!inf.eof() && !beginsheader(stbuff)) {
      // An ignored line is never told as cut.
      readinto(inf, doc, needs, nolimit, line, stbuff, sawlf);
      fresh = true;
      headerline = line.number;
    }
    if (fresh && beginsheader(stbuff)) {
      checkheader(doc, headerline, stbuff);
      sawheader = true;
    }
    extractname(stbuff);
    fresh = false;
    auto indexp = std::make_unique<tindex>();
    indexp->info = stbuff;
    const storeline store = [&](std::string_view piece) {
      auto bodyp = std::make_unique<tline>();
      bodyp->info.assign(piece);
      doc.bodylist.append(std::move(bodyp));
      doc.bodyline.push_back(line.number);
      ++indexp->lines;
    };
    while (!inf.eof() && !beginsheader(stbuff)) {
      readinto(inf, doc, needs, shape.needs(), line, stbuff, sawlf);
      fresh = true;
      if (beginsheader(stbuff)) {
        headerline = line.number;
      } else if (stbuff.len != 0) {
        shape.shape(line.bytes, line.number, store);
      }
    }
    doc.indexlist.append(std::move(indexp));
    doc.sectionline.push_back(headerline);
  }

  if (fresh && beginsheader(stbuff)) {
    warnings().note("last header", doc.source, headerline, [&] {
      return "header " + shown(stbuff.view()) +
             " is the last line and makes no section: add a line after it";
    });
  }
  if (!sawheader && doc.indexlist.count() == 1) {
    warnings().note("no header", doc.source, headerline, [&] {
      return "no header line such as \"[Intro]\": the source is one empty section named " +
             shown(doc.indexlist.at(0).info.view());
    });
  }
  if (sawlf && !inf.sawlineend()) {
    warnings().note("lf line ends", doc.source, 1, [&] {
      return "LF line ends and no CR: the whole file is read as one line; convert it first "
             "with unix2dos, or sed 's/$/\\r/'";
    });
  }
  return doc;
}

#include "document/reader.h"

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

// Reads one line into the buffer, and whole into `whole` when it is given,
// noting whether it holds an LF and, unless it is an ignored line before the
// first header, whether it was cut (read whole, only a header is).
void readinto(textfile& inf, const tdocument& doc, linestr& stbuff, std::string* whole, bool& sawlf,
              bool preamble) {
  if (whole != nullptr) {
    inf.readline(*whole);
    stbuff.assign(*whole);
  } else {
    inf.readline(stbuff);
  }
  const std::string_view line = whole != nullptr ? std::string_view(*whole) : stbuff.view();
  sawlf = sawlf || line.find(static_cast<char>(lf)) != std::string_view::npos;
  const bool cut =
      whole != nullptr ? beginsheader(stbuff) && whole->size() > maxline : inf.cut() > 0;
  if (!cut || (preamble && !beginsheader(stbuff))) return;
  warnings().note("cut line", doc.source, inf.line(), [&] {
    return std::string("line longer than 255 bytes: cut to 255") +
           (endsinsideutf8(stbuff.view()) ? ", through a UTF-8 character" : "");
  });
}

}  // namespace

void extractname(linestr& stbuff) {
  for (std::size_t i = 1; i < stbuff.len && stbuff.data[i] != ']'; ++i)
    stbuff.data[i - 1] = stbuff.data[i];
  stbuff.len = stbuff.len >= 2 ? static_cast<std::uint8_t>(stbuff.len - 2) : 0;
}

tdocument readsections(textfile& inf, const shaper& shape) {
  tdocument doc;
  std::string whole;
  std::string* const wholeline = shape ? &whole : nullptr;
  doc.source = inf.shownname();
  inf.skipbom();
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
      readinto(inf, doc, stbuff, wholeline, sawlf, true);
      fresh = true;
      headerline = inf.line();
    }
    if (fresh && beginsheader(stbuff)) {
      checkheader(doc, headerline, stbuff);
      sawheader = true;
    }
    extractname(stbuff);
    fresh = false;
    auto indexp = std::make_unique<tindex>();
    indexp->info = stbuff;
    const auto store = [&](std::string_view piece) {
      auto bodyp = std::make_unique<tline>();
      bodyp->info.assign(piece);
      doc.bodylist.append(std::move(bodyp));
      doc.bodyline.push_back(inf.line());
      ++indexp->lines;
    };
    while (!inf.eof() && !beginsheader(stbuff)) {
      readinto(inf, doc, stbuff, wholeline, sawlf, false);
      fresh = true;
      if (beginsheader(stbuff)) {
        headerline = inf.line();
      } else if (stbuff.len != 0) {
        if (shape) {
          shape(whole, inf.line(), store);
        } else {
          store(stbuff.view());
        }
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

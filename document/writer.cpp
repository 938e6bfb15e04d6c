#include "document/writer.h"

#include <algorithm>
#include <string>

#include "foundation/warnings.h"

namespace {

// Writes a text of a list string. The calculator has no escape for a double
// quote inside a string, so each one is written as two apostrophes, which
// show much like it; `line` is where the text comes from, for the warning.
void writemended(textfile& outf, const tdocument& doc, long line, std::string_view text) {
  for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
    outf.writetext(text.substr(0, quote));
    outf.writetext(mendedquote);
    text.remove_prefix(quote + 1);
    warnings().note("double quote", doc.source, line, [] {
      return std::string(
          "a double quote would end the calculator's string: written as two "
          "apostrophes ('')");
    });
  }
  outf.writetext(text);
}

// One body string, or the empty filler string, and its line end, as one
// write statement.
void writestring(textfile& outf, const tdocument& doc, long line, std::string_view text) {
  outf.writebyte('"');
  writemended(outf, doc, line, text);
  outf.writebyte('"');
  outf.writelineend();
  outf.endwrite();
}

// A string that starts with a page number: an index entry (" 2 Intro") or a
// section header (" 2 [Intro]"). With a `width`, warns when the calculator
// shows it wider.
void writepagestring(textfile& outf, const tdocument& doc, int i, int page, std::string_view before,
                     std::string_view after, std::size_t width) {
  const std::string_view name = doc.indexlist.at(i).info.view();
  if (width > 0) {
    const std::size_t digits = std::max<std::size_t>(2, std::to_string(page).size());
    // `after` ends with the closing quote, which is not shown.
    const std::size_t wide = digits + before.size() + shownwidth(name) + after.size() - 1;
    if (wide > width) {
      warnings().note("wide header", doc.source, doc.lineofsection(i), [&] {
        return "the header string of section " + shown(name) + " is " + std::to_string(wide) +
               " characters wide, more than the wrap width " + std::to_string(width) +
               ": section names are not wrapped";
      });
    }
  }
  outf.writebyte('"');
  outf.writeinteger(page, 2);
  outf.writetext(before);
  writemended(outf, doc, doc.lineofsection(i), name);
  outf.writetext(after);
  outf.writelineend();
  outf.endwrite();
}

}  // namespace

void writelist(textfile& outf, const tdocument& doc, std::size_t width) {
  const tindexlist& indexlist = doc.indexlist;
  const tlinelist& bodylist = doc.bodylist;
  const int numidx = indexlist.count();
  const int firstpage = pages(numidx) + 1;

  outf.writetext(transferheader);
  outf.writebyte(lf);
  outf.writetext("{ ");
  outf.endwrite();

  int stindex = firstpage;
  for (int i = 0; i < numidx; ++i) {
    writepagestring(outf, doc, i, stindex, " ", "\"", 0);
    stindex += pages(indexlist.at(i).lines + 1);
  }
  for (int i = numidx; i < pages(numidx) * pagesize; ++i) writestring(outf, doc, 0, {});

  int lin = 0;
  stindex = firstpage;
  for (int i = 0; i < numidx; ++i) {
    const tindex& indexp = indexlist.at(i);
    writepagestring(outf, doc, i, stindex, " [", "]\"", width);
    stindex += pages(indexp.lines + 1);

    int c = lin;
    for (; c < lin + indexp.lines; ++c)
      writestring(outf, doc, doc.lineofbody(c), bodylist.at(c).info.view());
    lin = c;

    if (i != numidx - 1)
      for (c = indexp.lines + 1; c < pages(indexp.lines + 1) * pagesize; ++c)
        writestring(outf, doc, 0, {});
  }

  outf.writebyte('}');
  outf.writelineend();
  outf.endwrite();
}

#include "document/writer.h"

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
// section header (" 2 [Intro]").
void writepagestring(textfile& outf, const tdocument& doc, int i, int page, std::string_view before,
                     std::string_view after) {
  outf.writebyte('"');
  outf.writeinteger(page, 2);
  outf.writetext(before);
  writemended(outf, doc, doc.lineofsection(i), doc.indexlist.at(i).info.view());
  outf.writetext(after);
  outf.writelineend();
  outf.endwrite();
}

}  // namespace

void writelist(textfile& outf, const tdocument& doc) {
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
    writepagestring(outf, doc, i, stindex, " ", "\"");
    stindex += pages(indexlist.at(i).lines + 1);
  }
  for (int i = numidx; i < pages(numidx) * pagesize; ++i) writestring(outf, doc, 0, {});

  int lin = 0;
  stindex = firstpage;
  for (int i = 0; i < numidx; ++i) {
    const tindex& indexp = indexlist.at(i);
    writepagestring(outf, doc, i, stindex, " [", "]\"");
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

#include "document/writer.h"

namespace {

// One list string and its line end, as one write statement; the empty string
// is the filler.
void writestring(textfile& outf, std::string_view text) {
  outf.writebyte('"');
  outf.writetext(text);
  outf.writebyte('"');
  outf.writelineend();
  outf.endwrite();
}

// A string that starts with a page number: an index entry (" 2 Intro") or a
// section header (" 2 [Intro]").
void writepagestring(textfile& outf, int page, std::string_view before, std::string_view name,
                     std::string_view after) {
  outf.writebyte('"');
  outf.writeinteger(page, 2);
  outf.writetext(before);
  outf.writetext(name);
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
    const tindex& indexp = indexlist.at(i);
    writepagestring(outf, stindex, " ", indexp.info.view(), "\"");
    stindex += pages(indexp.lines + 1);
  }
  for (int i = numidx; i < pages(numidx) * pagesize; ++i) writestring(outf, {});

  int lin = 0;
  stindex = firstpage;
  for (int i = 0; i < numidx; ++i) {
    const tindex& indexp = indexlist.at(i);
    writepagestring(outf, stindex, " [", indexp.info.view(), "]\"");
    stindex += pages(indexp.lines + 1);

    int c = lin;
    for (; c < lin + indexp.lines; ++c) writestring(outf, bodylist.at(c).info.view());
    lin = c;

    if (i != numidx - 1)
      for (c = indexp.lines + 1; c < pages(indexp.lines + 1) * pagesize; ++c) writestring(outf, {});
  }

  outf.writebyte('}');
  outf.writelineend();
  outf.endwrite();
}

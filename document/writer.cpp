#include "document/writer.h"

namespace {

// Pages taken by `count` strings; a section's header string makes its
// body lines + 1.
int pages(int count) { return (count + pagesize - 1) / pagesize; }

void writefiller(textfile& outf) {
  outf.writetext("\"\"");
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
    outf.writebyte('"');
    outf.writeinteger(stindex, 2);
    outf.writebyte(' ');
    outf.writetext(indexp.info.view());
    outf.writebyte('"');
    outf.writelineend();
    outf.endwrite();
    stindex += pages(indexp.lines + 1);
  }
  for (int i = numidx; i < pages(numidx) * pagesize; ++i) writefiller(outf);

  int lin = 0;
  stindex = firstpage;
  for (int i = 0; i < numidx; ++i) {
    const tindex& indexp = indexlist.at(i);
    outf.writebyte('"');
    outf.writeinteger(stindex, 2);
    outf.writetext(" [");
    outf.writetext(indexp.info.view());
    outf.writetext("]\"");
    outf.writelineend();
    outf.endwrite();
    stindex += pages(indexp.lines + 1);

    int c = lin;
    for (; c < lin + indexp.lines; ++c) {
      outf.writebyte('"');
      outf.writetext(bodylist.at(c).info.view());
      outf.writebyte('"');
      outf.writelineend();
      outf.endwrite();
    }
    lin = c;

    if (i != numidx - 1)
      for (c = indexp.lines + 1; c < pages(indexp.lines + 1) * pagesize; ++c) writefiller(outf);
  }

  outf.writebyte('}');
  outf.writelineend();
  outf.endwrite();
}

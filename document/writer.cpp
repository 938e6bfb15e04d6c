#include "document/writer.h"

#include "foundation/warnings.h"

namespace {

// Lays out the strings, in list order, noting as each is added what the
// user should know about it.
class layout {
 public:
  layout(const tdocument& doc, std::size_t width) : doc_(doc), width_(width) {}

  void add(std::string_view text, long line) {
    if (text.find(quote) != std::string_view::npos) {
      warnings().note("double quote", doc_.source, line, [] {
        return std::string(
            "a double quote would end the calculator's string: written as two "
            "apostrophes ('')");
      });
    }
    list_.strings.push_back({text, line});
  }
  void addfiller() { list_.strings.push_back({{}, 0}); }

  // An index string (" 2 Intro") for section i.
  void addindex(int i, int page) {
    const std::string_view name = doc_.indexlist.at(i).info.view();
    add(list_.made.emplace_back(pagelabel(page) + " " + std::string(name)), doc_.lineofsection(i));
  }

  // A section header string (" 2 [Intro]") for section i. With a width,
  // warns when the calculator shows it wider.
  void addheader(int i, int page) {
    const std::string_view name = doc_.indexlist.at(i).info.view();
    const std::string& text =
        list_.made.emplace_back(pagelabel(page) + " [" + std::string(name) + "]");
    if (width_ > 0 && shownwidth(text) > width_) {
      warnings().note("wide header", doc_.source, doc_.lineofsection(i), [&] {
        return "the header string of section " + shown(name) + " is " +
               std::to_string(shownwidth(text)) + " characters wide, more than the wrap width " +
               std::to_string(width_) + ": section names are not wrapped";
      });
    }
    add(text, doc_.lineofsection(i));
  }

  stringlist take() { return std::move(list_); }

 private:
  const tdocument& doc_;
  const std::size_t width_;
  stringlist list_;
};

// One string of the transfer form and its line end.
void writestring(textfile& outf, std::string_view text) {
  outf.writebyte(quote);
  for (std::size_t q; (q = text.find(quote)) != std::string_view::npos;) {
    outf.writetext(text.substr(0, q));
    outf.writetext(mendedquote);
    text.remove_prefix(q + 1);
  }
  outf.writetext(text);
  outf.writebyte(quote);
  outf.writelineend();
}

}  // namespace

stringlist buildlist(const tdocument& doc, std::size_t width) {
  const tindexlist& indexlist = doc.indexlist;
  const int numidx = indexlist.count();
  const int firstpage = pages(numidx) + 1;
  layout list(doc, width);

  int stindex = firstpage;
  for (int i = 0; i < numidx; ++i) {
    list.addindex(i, stindex);
    stindex += pages(indexlist.at(i).lines + 1);
  }
  for (int i = numidx; i < pages(numidx) * pagesize; ++i) list.addfiller();

  int lin = 0;
  stindex = firstpage;
  for (int i = 0; i < numidx; ++i) {
    const tindex& indexp = indexlist.at(i);
    list.addheader(i, stindex);
    stindex += pages(indexp.lines + 1);

    int c = lin;
    for (; c < lin + indexp.lines; ++c) list.add(doc.bodylist.at(c).info.view(), doc.lineofbody(c));
    lin = c;

    if (i != numidx - 1)
      for (c = indexp.lines + 1; c < pages(indexp.lines + 1) * pagesize; ++c) list.addfiller();
  }
  return list.take();
}

void writetransfer(textfile& outf, const stringlist& list) {
  outf.writetext(transferheader);
  outf.writebyte(lf);
  outf.writetext(listopen);
  outf.endwrite();
  for (const liststring& s : list.strings) {
    writestring(outf, s.text);
    outf.endwrite();
  }
  outf.writetext(listclose);
  outf.writelineend();
  outf.endwrite();
}

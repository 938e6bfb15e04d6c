/*
 * Turns a document into one flat list of strings in pages of ten and warns of what the calculator
 * will change, show too wide or lack memory for. buildlist counts the strings, then walks the
 * sections twice: once for the index, once for the headers and bodies. Both walks add up pages in
 * the same way from the same first page, which is what makes an index entry and its header agree.
 * Texts from the document go through layout::add, which checks them against the form; fillers
 * bypass it.
 */
#include "document/layout.h"

#include <initializer_list>
#include <string>

#include "document/listsize.h"
#include "foundation/shown.h"
#include "foundation/warnings.h"

namespace {

// Lays out the strings, in list order, noting as each is added what the
// user should know about it.
class layout {
 public:
  layout(const tdocument& doc, std::size_t width, listform form)
      : doc_(doc), width_(width), form_(form) {}

  void reserve(std::size_t strings) { list_.strings.reserve(strings); }

  void add(std::string_view text, long line) {
    if (form_ == listform::transfer) notecode(text, line);
    if (form_ != listform::binary && text.find("\r\n") != std::string_view::npos) {
      warnings().note("cr lf", doc_.source, line, [] {
        return std::string(
            "the calculator turns CR LF into LF on receipt (a table code 13 before an LF); "
            "--binary keeps it");
      });
    }
    if (mendsquotes(form_) && text.find(quote) != std::string_view::npos) {
      warnings().note("double quote", doc_.source, line, [] {
        return std::string(
            "a double quote would end the calculator's string: written as two "
            "apostrophes ('')");
      });
    }
    // The text goes in unchanged: the checks above only warn, and widths and sizes are worked out
    // from the form.
    list_.strings.push_back({text, line});
  }
  void addfiller() { list_.strings.push_back({{}, 0}); }

  // An index string (" 2 Intro") for section i.
  void addindex(int i, int page) {
    const std::string_view name = doc_.indexlist.at(i).info.view();
    add(made({pagelabel(page), " ", name}), doc_.lineofsection(i));
  }

  // A section header string (" 2 [Intro]") for section i. With a width,
  // warns when the calculator shows it wider.
  void addheader(int i, int page) {
    const std::string_view name = doc_.indexlist.at(i).info.view();
    const std::string& text = made({pagelabel(page), " [", name, "]"});
    // The width covers page label and brackets too: " 2 [Intro]" is 10 wide, so a width of 10 is
    // quiet and 9 warns.
    if (width_ > 0 && shownwidth(text, form_) > width_) {
      warnings().note("wide header", doc_.source, doc_.lineofsection(i), [&] {
        return "the header string of section " + shown(name) + " is " +
               std::to_string(shownwidth(text, form_)) +
               " characters wide, more than the wrap width " + std::to_string(width_) +
               ": section names are not wrapped";
      });
    }
    add(text, doc_.lineofsection(i));
  }

  stringlist take() { return std::move(list_); }

  // A string made of `pieces`, kept with the list, no larger than it is:
  // a list may hold thousands of them.
  const std::string& made(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view p : pieces) size += p.size();
    std::string& text = list_.made.emplace_back();
    text.reserve(size);
    // Copies the bytes while the temporary string from pagelabel, which a piece only views, is
    // still alive.
    for (const std::string_view p : pieces) text.append(p);
    return text;
  }

  // Warns of the first backslash code of `text` that the calculator, reading
  // the transfer form, turns into another character.
  void notecode(std::string_view text, long line) {
    // With no backslash left, find gives npos, which is not below the size and ends the loop.
    for (std::size_t k = text.find('\\'); k < text.size(); k = text.find('\\', k + 1)) {
      unsigned char code = 0;
      const std::size_t n = endsstring(text, k) ? 0 : backslashcode(text, k, code);
      if (n == 0) continue;
      warnings().note("backslash code", doc_.source, line, [&] {
        // Printable ASCII is shown as the character itself, anything else by number, such as "code
        // 171".
        const std::string into = code >= 0x20 && code < 0x7F
                                     ? shown(std::string(1, static_cast<char>(code)))
                                     : "code " + std::to_string(code);
        return "the calculator turns " + shown(text.substr(k, n)) + " into " + into +
               " on receipt; --escape or --binary keeps the text as written";
      });
      return;
    }
  }

 private:
  const tdocument& doc_;
  const std::size_t width_;
  const listform form_;
  stringlist list_;
};

}  // namespace

stringlist buildlist(const tdocument& doc, std::size_t width, listform form) {
  const tindexlist& indexlist = doc.indexlist;
  const int numidx = indexlist.count();
  // The index fills whole pages: 12 sections take 2, so the first section starts on page 3.
  const int firstpage = pages(numidx) + 1;
  layout list(doc, width, form);
  // Every page is whole but the last section's, which ends with its lines.
  const auto whole = [](int strings) {
    return static_cast<std::size_t>(pages(strings)) * static_cast<std::size_t>(pagesize);
  };
  std::size_t count = whole(numidx);
  for (int i = 0; i < numidx; ++i) {
    const int own = indexlist.at(i).lines + 1;
    // Two sections of 12 and 3 lines make 10 index strings, 20 for the first section and 4 for the
    // last: 34.
    count += i == numidx - 1 ? static_cast<std::size_t>(own) : whole(own);
  }
  list.reserve(count);

  int stindex = firstpage;
  for (int i = 0; i < numidx; ++i) {
    list.addindex(i, stindex);
    // The header string counts too: 12 lines are 13 strings, so a section starting on page 2 puts
    // the next on page 4.
    stindex += pages(indexlist.at(i).lines + 1);
  }
  for (int i = numidx; i < pages(numidx) * pagesize; ++i) list.addfiller();

  // Where the current section's lines begin in bodylist, which holds the lines of all sections one
  // after another.
  int lin = 0;
  stindex = firstpage;
  for (int i = 0; i < numidx; ++i) {
    const tindex& indexp = indexlist.at(i);
    list.addheader(i, stindex);
    stindex += pages(indexp.lines + 1);

    int c = lin;
    for (; c < lin + indexp.lines; ++c) list.add(doc.bodylist.at(c).info.view(), doc.lineofbody(c));
    lin = c;

    // Starts after the header and lines already added: 12 lines leave 13 to 19, so 7 fillers. The
    // last section gets none, as in the count above.
    if (i != numidx - 1)
      for (c = indexp.lines + 1; c < pages(indexp.lines + 1) * pagesize; ++c) list.addfiller();
  }
  stringlist strings = list.take();
  const std::size_t need = memoryneeded(strings, form);
  const std::size_t limit = receivelimitof(form).gx;
  // A need equal to the limit is quiet, and a larger one only warns: the list is returned either
  // way.
  if (need > limit) {
    warnings().note("memory", doc.source, 0, [&] {
      return "the list takes about " + std::to_string(need) +
             " bytes of the calculator's memory while it is received, more than a 48GX "
             "without a RAM card has (about " +
             std::to_string(limit) + "): use a RAM card, or a shorter document";
    });
  }
  return strings;
}

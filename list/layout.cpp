#include "list/layout.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/shown.h"
#include "foundation/warnings.h"
#include "list/listsize.h"

namespace {

// What strings lack is kept a few strings a byte: a list may hold a hundred
// thousand strings, most of them empty.
constexpr unsigned lacksbits = 2;
constexpr unsigned lacksmask = (1u << lacksbits) - 1;
constexpr std::size_t perbyte = 8 / lacksbits;
static_assert((lacksquote | lacksbackslash) <= lacksmask);

// `text` made of `pieces`.
void make(std::string& text, std::initializer_list<std::string_view> pieces) {
  text.clear();
  for (const std::string_view p : pieces) text.append(p);
}

// Notes, string by string in list order, what the user should know about
// the list, and counts the memory it needs.
class notes {
 public:
  notes(const tdocument& doc, wrapwidth width, listform form)
      : doc_(doc), width_(width), form_(form), memory_(form) {}

  void operator()(const liststring& s) {
    const std::string_view text = s.text;
    const std::size_t columns = shownwidth(text, form_);
    memory_.add(columns);
    if (s.section >= 0) noteheader(s, width_.pixels ? width_.of(text, form_) : columns);
    // What the looks below find a text lacks, the writer need not look for.
    std::uint8_t lacks = 0;
    if (mendsquotes(form_) && columns == text.size()) lacks |= lacksquote;
    if (form_ == listform::transfer && notecode(text, s.line)) lacks |= lacksbackslash;
    if (strings_ % perbyte == 0) lacks_.push_back(0);
    lacks_.back() =
        static_cast<std::uint8_t>(lacks_.back() | lacks << lacksbits * (strings_ % perbyte));
    ++strings_;
    if (form_ != listform::binary && text.find("\r\n") != std::string_view::npos) {
      warnings().note("cr lf", doc_.source, s.line, [] {
        return std::string(
            "the calculator turns CR LF into LF on receipt (a table code 13 before an LF); "
            "--binary keeps it");
      });
    }
    // Only a mended double quote shows wider than its byte.
    if (columns != text.size()) {
      warnings().note("double quote", doc_.source, s.line, [] {
        return std::string(
            "a double quote would end the calculator's string: written as two "
            "apostrophes (''); --binary keeps it");
      });
    }
  }

  // The memory the list needs while it is received.
  std::size_t memoryneeded() const { return memory_.total(); }
  // What each string lacks, in list order, packed (laidlist::lacks_).
  std::vector<std::uint8_t> takelacks() { return std::move(lacks_); }

 private:
  // With a width, warns of a header string the calculator shows wider.
  void noteheader(const liststring& s, std::size_t wide) {
    if (width_.width == 0 || wide <= width_.width) return;
    warnings().note("wide header", doc_.source, s.line, [&] {
      const std::string name = shown(doc_.indexlist.at(s.section).info.view());
      if (width_.pixels) {
        return "the header string of section " + name + " is " + std::to_string(wide - 1) +
               " pixels wide in the reader's small font, more than the screen's " +
               std::to_string(screenpixels) +
               ": section names are not wrapped, and the reader cuts it";
      }
      return "the header string of section " + name + " is " + std::to_string(wide) +
             " characters wide, more than the wrap width " + std::to_string(width_.width) +
             ": section names are not wrapped";
    });
  }

  // Warns of the first backslash code of `text` that the calculator, reading
  // the transfer form, turns into another character; true when `text` holds
  // no backslash.
  bool notecode(std::string_view text, long line) {
    const std::size_t first = text.find('\\');
    for (std::size_t k = first; k < text.size(); k = text.find('\\', k + 1)) {
      unsigned char code = 0;
      const std::size_t n = endsstring(text, k) ? 0 : backslashcode(text, k, code);
      if (n == 0) continue;
      warnings().note("backslash code", doc_.source, line, [&] {
        const std::string into = code >= 0x20 && code < 0x7F
                                     ? shown(std::string(1, static_cast<char>(code)))
                                     : "code " + std::to_string(code);
        return "the calculator turns " + shown(text.substr(k, n)) + " into " + into +
               " on receipt; --escape or --binary keeps the text as written";
      });
      break;
    }
    return first == std::string_view::npos;
  }

  const tdocument& doc_;
  const wrapwidth width_;
  const listform form_;
  memorycount memory_;
  std::vector<std::uint8_t> lacks_;
  std::size_t strings_ = 0;
};

}  // namespace

laidlist::laidlist(const tdocument& doc) : doc_(doc) {
  const tindexlist& indexlist = doc.indexlist;
  const int numidx = indexlist.count();
  // Every page is whole but the last section's, which ends with its lines.
  const auto whole = [](int strings) {
    return static_cast<std::size_t>(pages(strings)) * static_cast<std::size_t>(pagesize);
  };
  page_.reserve(static_cast<std::size_t>(numidx));
  int stindex = pages(numidx) + 1;
  count_ = whole(numidx);
  for (int i = 0; i < numidx; ++i) {
    page_.push_back(stindex);
    if (doc.leadsinto(i)) continue;
    const int own = ownstrings(i);
    stindex += pages(own);
    count_ += i == numidx - 1 ? static_cast<std::size_t>(own) : whole(own);
  }
}

int laidlist::ownstrings(int i) const {
  int own = doc_.indexlist.at(i).lines + 1;
  for (int k = i - 1; doc_.leadsinto(k); --k) ++own;
  return own;
}

void laidlist::walk(const visit& each) const {
  const tindexlist& indexlist = doc_.indexlist;
  const int numidx = indexlist.count();
  // The strings go out in blocks. An index or header string is made in the
  // one text kept for it, so the block before it goes out first.
  std::array<liststring, 64> block;
  std::size_t n = 0;
  const auto flush = [&] {
    if (n > 0) each(std::span(block.data(), n));
    n = 0;
  };
  // String k's lacks, once the notes have told them.
  std::size_t k = 0;
  const auto put = [&](const liststring& s) {
    block[n] = s;
    if (k / perbyte < lacks_.size())
      block[n].lacks = lacks_[k / perbyte] >> lacksbits * (k % perbyte) & lacksmask;
    ++k;
    if (++n == block.size()) flush();
  };
  const liststring filler{{}, 0};
  std::string text;
  for (int i = 0; i < numidx; ++i) {
    flush();
    make(text, {pagelabel(page_[static_cast<std::size_t>(i)]), " ", indexlist.at(i).info.view()});
    put({text, doc_.lineofsection(i)});
  }
  for (int i = numidx; i < pages(numidx) * pagesize; ++i) put(filler);

  int lin = 0;
  for (int i = 0; i < numidx; ++i) {
    const tindex& indexp = indexlist.at(i);
    flush();
    make(text, {pagelabel(page_[static_cast<std::size_t>(i)]), " [", indexp.info.view(), "]"});
    put({text, doc_.lineofsection(i), i});

    if (doc_.leadsinto(i)) continue;
    int c = lin;
    for (; c < lin + indexp.lines; ++c) put({doc_.bodylist.at(c).info.view(), doc_.lineofbody(c)});
    lin = c;

    const int own = ownstrings(i);
    if (i != numidx - 1)
      for (c = own; c < pages(own) * pagesize; ++c) put(filler);
  }
  flush();
}

laidlist buildlist(const tdocument& doc, wrapwidth width, listform form) {
  laidlist list(doc);
  notes note(doc, width, form);
  list.walk([&](std::span<const liststring> block) {
    for (const liststring& s : block) note(s);
  });
  list.lacks_ = note.takelacks();
  const std::size_t need = note.memoryneeded();
  const std::size_t limit = receivelimitof(form).gx;
  if (need > limit) {
    warnings().note("memory", doc.source, 0, [&] {
      return "the list takes about " + std::to_string(need) +
             " bytes of the calculator's memory while it is received, more than a 48GX "
             "without a RAM card has (about " +
             std::to_string(limit) + "): use a RAM card, or a shorter document";
    });
  }
  return list;
}

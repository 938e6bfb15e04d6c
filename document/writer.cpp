#include "document/writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "foundation/warnings.h"

namespace {

// Lays out the strings, in list order, noting as each is added what the
// user should know about it.
class layout {
 public:
  layout(const tdocument& doc, std::size_t width, listform form)
      : doc_(doc), width_(width), form_(form) {}

  void add(std::string_view text, long line) {
    if (form_ == listform::transfer) notecode(text, line);
    if (mendsquotes(form_) && text.find(quote) != std::string_view::npos) {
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

  // Warns of the first backslash code of `text` that the calculator, reading
  // the transfer form, turns into another character.
  void notecode(std::string_view text, long line) {
    for (std::size_t k = text.find('\\'); k < text.size(); k = text.find('\\', k + 1)) {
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
      return;
    }
  }

 private:
  const tdocument& doc_;
  const std::size_t width_;
  const listform form_;
  stringlist list_;
};

// What the escaped form writes for each byte: most bytes as they are; a
// double quote mended, a backslash doubled, a code of 128 and above as the
// calculator's two-character code or three digits, after a backslash.
struct escaped {
  char bytes[4];
  std::size_t size;
};
constexpr auto escapes = [] {
  std::array<escaped, 256> e{};
  for (int b = 0; b < 128; ++b) e[static_cast<std::size_t>(b)] = {{static_cast<char>(b)}, 1};
  e[quote] = {{'\'', '\''}, 2};
  e['\\'] = {{'\\', '\\'}, 2};
  for (int b = 128; b < 256; ++b) {
    const std::string_view m = mnemonicof(static_cast<unsigned char>(b));
    e[static_cast<std::size_t>(b)] =
        m.empty() ? escaped{{'\\', static_cast<char>('0' + b / 100),
                             static_cast<char>('0' + b / 10 % 10), static_cast<char>('0' + b % 10)},
                            4}
                  : escaped{{'\\', m[0], m[1]}, 3};
  }
  return e;
}();

// The position of the next double quote or backslash at or after `from`, or
// text.size().
std::size_t nextchanged(std::string_view text, std::size_t from) {
  const std::size_t q = text.find(quote, from);
  const std::size_t b =
      text.substr(0, q == std::string_view::npos ? text.size() : q).find('\\', from);
  return std::min({q, b, text.size()});
}

// One string of the transfer form and its line end, as bytes to write;
// `escape` makes it the calculator's own 7-bit form.
void transferstring(std::string& out, std::string_view text, bool escape) {
  out.clear();
  out += quote;
  std::size_t from = 0;
  if (escape) {
    // Every byte's escape, 4 bytes copied and as many kept as it has.
    const std::size_t start = out.size();
    out.resize(start + 4 * text.size() + 4);
    char* p = out.data() + start;
    for (const char c : text) {
      const escaped& e = escapes[static_cast<unsigned char>(c)];
      std::memcpy(p, e.bytes, 4);
      p += e.size;
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    from = text.size();
  } else {
    for (std::size_t k = nextchanged(text, 0); k < text.size(); k = nextchanged(text, from)) {
      out.append(text.substr(from, k - from));
      from = k + 1;
      if (text[k] == quote) {
        out.append(mendedquote);
        continue;
      }
      // The calculator reads the codes left to right; one that would end
      // the string gets its backslash doubled, anything else stays.
      if (endsstring(text, k)) {
        out.append("\\\\");
      } else {
        unsigned char code = 0;
        const std::size_t n = std::max<std::size_t>(backslashcode(text, k, code), 1);
        out.append(text.substr(k, n));
        from = k + n;
      }
    }
  }
  out.append(text.substr(from));
  out += quote;
  out += static_cast<char>(cr);
  out += static_cast<char>(lf);
}

void writetransfer(textfile& outf, const stringlist& list, bool escape) {
  outf.writetext(transferheader);
  outf.writebyte(lf);
  outf.writetext(listopen);
  outf.endwrite();
  std::string bytes;
  for (const liststring& s : list.strings) {
    transferstring(bytes, s.text, escape);
    outf.writetext(bytes);
    outf.endwrite();
  }
  outf.writetext(listclose);
  outf.writelineend();
  outf.endwrite();
}

// Nibbles into bytes, the low one first, kept until a statement writes
// them; a byte is complete once both its nibbles are known.
class nibbles {
 public:
  void operator()(unsigned n) {
    if (half_) {
      bytes_ += static_cast<char>(low_ | (n & 0xF) << 4);
    } else {
      low_ = n & 0xF;
    }
    half_ = !half_;
  }
  // Codes as two nibbles each, the low one first: when the nibbles are
  // byte-aligned, the codes' own bytes.
  void codes(std::string_view text) {
    if (!half_) {
      bytes_.append(text);
      return;
    }
    // Half a byte behind, the codes are their bytes shifted by a nibble:
    // 8 at a time as one little-endian word.
    std::size_t k = 0;
    if constexpr (std::endian::native == std::endian::little) {
      for (; k + 8 <= text.size(); k += 8) {
        std::uint64_t x;
        std::memcpy(&x, text.data() + k, 8);
        const std::uint64_t y = x << 4 | low_;
        low_ = static_cast<unsigned>(x >> 60);
        char out[8];
        std::memcpy(out, &y, 8);
        bytes_.append(out, 8);
      }
    }
    for (; k < text.size(); ++k) {
      const auto code = static_cast<unsigned char>(text[k]);
      bytes_ += static_cast<char>(low_ | (code & 0xFu) << 4);
      low_ = code >> 4u;
    }
  }
  // The last odd nibble, padded with 0.
  void finish() {
    if (half_) (*this)(0);
  }
  // Writes the complete bytes as one statement.
  void write(textfile& outf) {
    outf.writetext(bytes_);
    outf.endwrite();
    bytes_.clear();
  }

 private:
  std::string bytes_;
  unsigned low_ = 0;
  bool half_ = false;
};

void writebinary(textfile& outf, const stringlist& list) {
  nibbles out;
  outf.writetext(binaryheader);
  fieldnibbles(listprolog, out);
  out.write(outf);
  for (const liststring& s : list.strings) {
    stringnibbles(s.text, out);
    out.write(outf);
  }
  fieldnibbles(listend, out);
  out.finish();
  out.write(outf);
}

}  // namespace

stringlist buildlist(const tdocument& doc, std::size_t width, listform form) {
  const tindexlist& indexlist = doc.indexlist;
  const int numidx = indexlist.count();
  const int firstpage = pages(numidx) + 1;
  layout list(doc, width, form);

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
  stringlist strings = list.take();
  const std::size_t need = memoryneeded(strings);
  if (need > gxmemory) {
    warnings().note("memory", doc.source, 0, [&] {
      return "the list takes about " + std::to_string(need) +
             " bytes of the calculator's memory while it is received, more than a 48GX "
             "without a RAM card has (about " +
             std::to_string(gxmemory) + "): use a RAM card, or a shorter document";
    });
  }
  return strings;
}

std::size_t memoryneeded(const stringlist& list) {
  std::size_t bytes = transferheader.size() + 1 + listopen.size() + listclose.size() + 2;
  for (const liststring& s : list.strings) bytes += shownwidth(s.text) + 4 + 9;
  return bytes;
}

void writelist(textfile& outf, const stringlist& list, listform form) {
  if (form == listform::binary) {
    writebinary(outf, list);
  } else {
    writetransfer(outf, list, form == listform::escaped);
  }
}

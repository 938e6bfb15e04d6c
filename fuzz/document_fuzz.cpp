// Reads the input as a source document and writes its list into memory. Checks:
// the output is the transfer header, "{ ", strings one per CR LF line and "}"
// CR LF; no string holds a double quote inside; read back as the calculator
// holds it, the number of strings follows the page arithmetic, and every index
// string's page p points at list position 10(p-1), which holds that section's
// header string with the same p and name. The input is read once as it is,
// once wrapped to a width taken from its size, and once as Markdown so
// wrapped: every body string then fits the width, and each line's non-blank
// bytes come back in order.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/warnings.h"
#include "list/layout.h"
#include "list/listwriter.h"
#include "shaping/wrap.h"
#include "source/markdown.h"
#include "source/sections.h"
#include "testing/listdecoder.h"
#include "testing/memchannel.h"
#include "testing/shapers.h"
#include "testing/stoptrap.h"
#include "testing/wholeline.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void checklist(const std::string& out, const tdocument& doc) {
  // A whole list, no string holding a double quote inside; the strings as
  // the calculator holds them, read back by the tests' own translation.
  const std::optional<decodedlist> parsed = decodelist(out);
  require(parsed.has_value());
  const std::vector<std::string>& strings = parsed->held;

  const int numidx = doc.indexlist.count();
  std::size_t expected = 0;
  // The header strings of sections that lead into the next stand before it.
  std::vector<int> before(static_cast<std::size_t>(numidx), 0);
  for (int i = 1; i < numidx; ++i)
    if (doc.leadsinto(i - 1)) before[static_cast<std::size_t>(i)] = before[i - 1u] + 1;
  if (numidx > 0) {
    expected = static_cast<std::size_t>(pages(numidx) * pagesize);
    for (int i = 0; i < numidx; ++i) {
      if (doc.leadsinto(i)) continue;
      const int own = doc.indexlist.at(i).lines + 1 + before[static_cast<std::size_t>(i)];
      expected += static_cast<std::size_t>(i == numidx - 1 ? own : pages(own) * pagesize);
    }
  }
  require(strings.size() == expected);

  for (int i = 0; i < numidx; ++i) {
    const std::string& entry = strings[static_cast<std::size_t>(i)];
    const std::string name(doc.indexlist.at(i).info.view());
    const int p = std::atoi(entry.c_str());
    require(entry == calculatortext(pagelabel(p) + " " + name, listform::transfer));
    // A section's header is at the top of its page, after those that lead
    // into it; one that leads in has the next one's page.
    int at = 0;
    for (int k = i; k > 0 && doc.leadsinto(k - 1); --k) ++at;
    const auto index = static_cast<std::size_t>(pagesize * (p - 1) + at);
    require(p >= 1 && index < strings.size());
    require(strings[index] == calculatortext(pagelabel(p) + " [" + name + "]", listform::transfer));
  }
}

// The text without its blanks.
std::string nonblank(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// Reads and writes the input as a source, wrapped to `width` when it is not
// 0, and checks the list; with a width, also that every body string fits it
// and that each source line's non-blank bytes come back in order.
void readandwrite(std::string_view input, std::size_t width, bool markdown = false) {
  memchannel source(input);
  storeasis asis;
  eachline wrap([width](std::string_view line, long, const storeline& store) {
    // In two parts, the pieces of the line wrapped whole.
    std::vector<std::string> pieces;
    const takepiece take = [&](std::string_view piece) { pieces.emplace_back(piece); };
    wrapper w(width, listform::transfer);
    w.start();
    w.add(line.substr(0, line.size() / 2), take);
    w.add(line.substr(line.size() / 2), take);
    w.finish(take);
    require(pieces == wholewrapped(line, width, listform::transfer));
    std::string joined;
    for (const std::string& piece : pieces) {
      require(!piece.empty() && shownwidth(piece) <= width);
      joined += piece;
      store(piece);
    }
    require(nonblank(joined) == nonblank(line));
  });
  std::optional<tdocument> doc;
  const std::optional<int> code = stopcode([&] {
    textfile inf;
    inf.reset(source);
    doc.emplace(markdown    ? readmarkdown(inf, wrap)
                : width > 0 ? readsections(inf, wrap)
                            : readsections(inf, asis));
    inf.close();
  });
  if (code) {
    require(*code == listfull);
    return;
  }
  memchannel list;
  textfile outf;
  outf.rewrite(list);
  writelist(outf, buildlist(*doc, width));
  outf.close();
  checklist(list.output, *doc);
  warnings().take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  readandwrite(input, 0);
  readandwrite(input, minwrap + size % (maxline - minwrap + 1));
  readandwrite(input, minwrap + size % (maxline - minwrap + 1), true);
  return 0;
}

// Reads the input as a source document and writes its list into memory.
// Checks: the output is the transfer header, "{ ", strings one per CR LF line
// and "}" CR LF; the number of strings follows the page arithmetic; and every
// index string's page p points at list position 10(p-1), which holds that
// section's header string with the same p and name.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/reader.h"
#include "document/writer.h"
#include "foundation/stoptrap.h"
#include "fuzz/memfile.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

int pages(int count) { return (count + pagesize - 1) / pagesize; }

std::string pagenumber(int p) { return p < 10 ? " " + std::to_string(p) : std::to_string(p); }

void checklist(const std::string& out, const tdocument& doc) {
  const std::string head = std::string(transferheader) + "\n{ ";
  require(out.size() >= head.size() + 3 && out.compare(0, head.size(), head) == 0);
  require(out.compare(out.size() - 3, 3, "}\r\n") == 0);
  std::vector<std::string_view> strings;
  const std::string_view body(out.data() + head.size(), out.size() - head.size() - 3);
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t end = body.find("\r\n", at);
    require(end != body.npos);
    const std::string_view s = body.substr(at, end - at);
    require(s.size() >= 2 && s.front() == '"' && s.back() == '"');
    strings.push_back(s);
    at = end + 2;
  }

  const int numidx = doc.indexlist.count();
  std::size_t expected = 0;
  if (numidx > 0) {
    expected = static_cast<std::size_t>(pages(numidx) * pagesize);
    for (int i = 0; i < numidx; ++i) {
      const int lines = doc.indexlist.at(i).lines;
      expected +=
          static_cast<std::size_t>(i == numidx - 1 ? lines + 1 : pages(lines + 1) * pagesize);
    }
  }
  require(strings.size() == expected);

  for (int i = 0; i < numidx; ++i) {
    const std::string_view entry = strings[static_cast<std::size_t>(i)];
    const std::string name(doc.indexlist.at(i).info.view());
    const int p = std::atoi(std::string(entry.substr(1)).c_str());
    require(entry == "\"" + pagenumber(p) + " " + name + "\"");
    const auto at = static_cast<std::size_t>(pagesize * (p - 1));
    require(p >= 1 && at < strings.size());
    require(strings[at] == "\"" + pagenumber(p) + " [" + name + "]\"");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static memfile source;
  static memfile list;
  source.set(std::string_view(reinterpret_cast<const char*>(data), size));

  std::optional<tdocument> doc;
  const std::optional<int> code = stopcode([&] {
    textfile inf;
    inf.assign(source.name());
    inf.reset();
    doc.emplace(readsections(inf));
    inf.close();
  });
  if (code) {
    require(*code == listfull);
    return 0;
  }

  textfile outf;
  outf.assign(list.name());
  outf.rewrite();
  writelist(outf, *doc);
  outf.close();
  checklist(list.contents(), *doc);
  return 0;
}

// Documents built in memory for the tests of the layout and the writer.
#ifndef TESTING_DOCUMENTS_H_
#define TESTING_DOCUMENTS_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "source/document.h"

// A document in memory: each section a name and its body lines.
struct section {
  std::string name;
  std::vector<std::string> lines;
};

inline tdocument makedoc(const std::vector<section>& sections) {
  tdocument doc;
  for (const section& s : sections) {
    auto indexp = std::make_unique<tindex>();
    indexp->info.assign(s.name);
    indexp->lines = static_cast<int>(s.lines.size());
    doc.indexlist.append(std::move(indexp));
    for (const std::string& l : s.lines) {
      auto bodyp = std::make_unique<tline>();
      bodyp->info.assign(l);
      doc.bodylist.append(std::move(bodyp));
    }
  }
  return doc;
}

#endif  // TESTING_DOCUMENTS_H_

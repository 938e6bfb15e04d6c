// calclist <inputfile> <outputfile>: turns a sectioned text document into one
// HP 48 list of strings. One run, in order: load the conversion table, open
// the source, create the output, read the sections, convert every body line
// and then every section name, write the list, close both files, release the
// lists. Any failure ends the run at once through the run-time stop.
#include <string>

#include "conversion/cvtlist.h"
#include "conversion/cvtst.h"
#include "document/reader.h"
#include "document/writer.h"
#include "driver/banner.h"
#include "foundation/runerror.h"
#include "foundation/textfile.h"

namespace {

// An empty name means standard input for the source and standard output for
// the list.
void run(const std::string& inputfile, const std::string& outputfile) {
  // The table comes first, so that a missing or bad table touches no file.
  tcvtlist cvts = loadcvtlist();
  textfile inf;
  textfile outf;
  inf.assign(inputfile);
  outf.assign(outputfile);
  // The source is opened first, so a source that cannot be opened leaves an
  // existing output untouched; and an output that is the source itself would
  // be truncated before it was read, so it is refused.
  inf.reset();
  if (outf.issamefile(inf)) stop(5, unit::driver);
  outf.rewrite();

  tdocument doc = readsections(inf);
  cvtbody(cvts, doc.bodylist);
  cvtbody(cvts, doc.indexlist);
  writelist(outf, doc);

  inf.close();
  outf.close();
  // doc (sections, then body lines) and then cvts are released on return.
}

}  // namespace

int main(int argc, char** argv) {
  installstops();
  const std::string inputfile = argc > 1 ? argv[1] : "";
  const std::string outputfile = argc > 2 ? argv[2] : "";
  if (inputfile.empty() && outputfile.empty()) {
    showbanner();
    return 0;
  }
  run(inputfile, outputfile);
  return 0;
}

// calclist <inputfile> <outputfile>: turns a sectioned text document into one
// HP 48 list of strings. One run, in order: load the conversion table, open
// the source, create the output, read the sections, convert every body line
// and then every section name, write the list, close both files, release the
// lists. Any failure ends the run at once through the run-time stop.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "conversion/cvtlist.h"
#include "conversion/cvtst.h"
#include "document/reader.h"
#include "document/writer.h"
#include "driver/banner.h"
#include "foundation/runerror.h"
#include "foundation/textfile.h"

namespace {

// True when `outputfile` (standard output when empty) is the regular file
// that `inf` has open, however spelled or linked. Only regular files count:
// a device such as /dev/null may be both.
bool issamefile(const std::string& outputfile, const textfile& inf) {
  struct stat in;
  struct stat out;
  if (::fstat(inf.descriptor(), &in) != 0 || !S_ISREG(in.st_mode)) return false;
  const int r =
      outputfile.empty() ? ::fstat(STDOUT_FILENO, &out) : ::stat(outputfile.c_str(), &out);
  return r == 0 && S_ISREG(out.st_mode) && out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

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
  if (issamefile(outputfile, inf)) stop(accessdenied, stopsite::outputissource);
  outf.rewrite();

  tdocument doc = readsections(inf);
  cvtbody(cvts, doc.bodylist);
  cvtbody(cvts, doc.indexlist);
  writelist(outf, doc);

  inf.close();
  outf.close();
  doc.release();
  cvts.destroy();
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

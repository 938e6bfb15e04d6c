// calclist [options] <inputfile> <outputfile>: turns a sectioned text document
// into one HP 48 list of strings. One run, in order: load the conversion
// table, open the source, create the output, read the sections, convert every
// body line and then every section name, write the list, close both files,
// release the lists. Any failure ends the run at once through the run-time
// stop; warnings are told on standard error as each stage ends.
#include <cstdio>
#include <memory>
#include <string>

#include "conversion/cvtlist.h"
#include "conversion/cvtst.h"
#include "document/reader.h"
#include "document/writer.h"
#include "driver/banner.h"
#include "driver/options.h"
#include "driver/overwrite.h"
#include "driver/preview.h"
#include "driver/shaper.h"
#include "driver/usage.h"
#include "foundation/process.h"
#include "foundation/runerror.h"
#include "foundation/textfile.h"
#include "foundation/warnings.h"

namespace {

// One run. An empty name means standard input for the source and standard
// output for the list; a preview writes no list.
void run(const options& o, const std::string& inputfile, const std::string& outputfile) {
  // The table comes first, so that a missing or bad table touches no file.
  const std::string missing = o.table.empty() ? missingtable() : std::string();
  fileid table;
  tcvtlist cvts = loadcvtlist(o.table.empty() ? cvtfilename : o.table, missing, &table);
  warnings().report();
  unconvertednotes unconverted(cvts);
  textfile inf;
  textfile outf;
  inf.assign(inputfile);
  outf.assign(outputfile);
  // The source is opened first, so a source that cannot be opened leaves an
  // existing output untouched; and an output that is the source or the table
  // would be destroyed, so it is refused.
  inf.reset();
  if (!o.preview) {
    refuseoverwrite(outputfile, inf.id(), table);
    outf.rewrite();
  }

  const std::unique_ptr<bodyshaper> shaper = makeshaper(o.wrap, cvts, unconverted, inf.shownname());
  tdocument doc = readsections(inf, *shaper);
  unconverted.checkencoding(doc, inputfile);
  warnings().report();
  shaper->convertbody(doc);
  cvtbody(cvts, doc.indexlist, [&](int i, std::string_view sequence) {
    unconverted(doc.source, doc.lineofsection(i), sequence);
  });
  const stringlist list = buildlist(doc, o.wrap);
  if (!o.preview) writetransfer(outf, list);
  warnings().report();

  inf.close();
  if (o.preview) {
    const std::string pages = preview(list, glyphsof(cvts), o.wrap > 0 ? o.wrap : screenwidth);
    std::fwrite(pages.data(), 1, pages.size(), stdout);
  } else {
    outf.close();
  }
  doc.release();
  cvts.destroy();
}

}  // namespace

int main(int argc, char** argv) {
  guardstandardstreams();
  installstops();
  const options o = parseoptions(argc, argv);
  if (!o.error.empty()) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", programname.data(),
                 o.error.c_str(), programname.data());
    return usageerror;
  }
  if (o.help) {
    showusage();
    return 0;
  }
  if (o.version) {
    std::printf("calclist %s\n", CALCLIST_VERSION);
    return 0;
  }
  warnings().quiet = o.quiet;
  const std::string inputfile = o.names.size() > 0 ? o.names[0] : "";
  const std::string outputfile = o.names.size() > 1 ? o.names[1] : "";
  if (inputfile.empty() && outputfile.empty()) {
    showbanner();
    return 0;
  }
  if (o.names.size() > 2) {
    warnings().note("extra arguments", {}, 0, [&] {
      std::string text = "arguments after the second are ignored:";
      for (std::size_t k = 2; k < o.names.size(); ++k) text.append(" ").append(shown(o.names[k]));
      return text;
    });
  }
  run(o, boundname(inputfile), boundname(outputfile));
  return 0;
}

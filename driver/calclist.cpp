// calclist [options] <inputfile> <outputfile>: turns a sectioned text document
// into one HP 48 list of strings. One run, in order: load the conversion
// table, open the source, create the output, read the sections, convert every
// body line and then every section name, write the list, close both files,
// release the lists. Any failure ends the run at once through the run-time
// stop; warnings are told on standard error as each stage ends.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "conversion/cvtlist.h"
#include "conversion/cvtst.h"
#include "document/reader.h"
#include "document/wrap.h"
#include "document/writer.h"
#include "driver/banner.h"
#include "driver/options.h"
#include "driver/preview.h"
#include "foundation/runerror.h"
#include "foundation/textfile.h"
#include "foundation/warnings.h"

namespace {

// Plain arrays, not strings: nothing may allocate before main installs the
// stop for exhausted memory.
constexpr char installedtable[] = CALCLIST_DATADIR "/cvt.lst";
constexpr char installedmanual[] = CALCLIST_DATADIR "/Calclist.doc";

void usage() {
  std::printf(
      "Usage: calclist [OPTION]... [INPUTFILE [OUTPUTFILE]]\n"
      "Turn a text document, split into sections by header lines such as [Intro],\n"
      "into one HP 48 list of strings in the calculator's ASCII transfer form.\n"
      "\n"
      "  -t, --table FILE  read the conversion table from FILE instead of cvt.lst\n"
      "                    in the current directory\n"
      "  -q, --quiet       do not show warnings\n"
      "  -w, --wrap N      wrap body lines to N calculator characters (8 to 255);\n"
      "                    lines are then read whole, not cut at 255 bytes\n"
      "  -p, --preview     show the pages on standard output as the calculator\n"
      "                    will hold them (22 columns, or N), and write no list\n"
      "  -h, --help        show this help and exit\n"
      "  -V, --version     show the version and exit\n"
      "  --                end the options\n"
      "\n"
      "An empty name or - means standard input for INPUTFILE and standard output\n"
      "for OUTPUTFILE; without OUTPUTFILE the list goes to standard output. With\n"
      "no names at all calclist shows its banner.\n"
      "\n"
      "The manual:          %s (and man calclist)\n"
      "The installed table: %s\n",
      installedmanual, installedtable);
}

// The reason told when the table is not in the current directory.
std::string missingtable() {
  return std::string("not found in the current directory (the installed table is ") +
         installedtable + "; or use --table FILE)";
}

// Refuses an output that is the source being read or the table the run
// loaded, however named or linked, before it is truncated; an output that
// exists but cannot be examined is refused too, as it might be either. When
// standard output is the output, stop lines go to standard error, so the list
// file never receives one.
void refuseoverwrite(const std::string& outputfile, const fileid& source, const fileid& table) {
  const std::string_view shown =
      outputfile.empty() ? std::string_view("standard output") : std::string_view(outputfile);
  struct stat st;
  const int r = outputfile.empty() ? ::fstat(STDOUT_FILENO, &st) : ::stat(outputfile.c_str(), &st);
  if (r != 0 && errno == ENOENT) return;
  if (r != 0) {
    const int err = errno;
    stop(oserror(err, outputfile), stopsite::examineoutput,
         {.name = shown, .text = std::strerror(err)});
  }
  const fileid out = fileidof(st);
  if (samefile(out, source)) {
    stop(accessdenied, stopsite::outputissource,
         {.name = shown, .text = "is the source itself: refusing to overwrite it"});
  }
  if (samefile(out, table)) {
    stop(accessdenied, stopsite::outputistable,
         {.name = shown, .text = "is the conversion table: refusing to overwrite it"});
  }
  struct stat stdoutst;
  if (!outputfile.empty() && ::fstat(STDOUT_FILENO, &stdoutst) == 0 &&
      samefile(out, fileidof(stdoutst)))
    setstopstream(STDERR_FILENO);
}

// Warns of bytes of 128 and above that the table left as they were.
void noteunconverted(std::string_view source, long line, std::string_view sequence) {
  warnings().note("unconverted", source, line, [&] {
    const std::string hex = hexbytes(sequence);
    const std::string what =
        sequence.size() > 1 ? shown(sequence) + " (" + hex + ")" : "the byte " + hex;
    return what + " is not in the table and is written as it is; add it to the table";
  });
}

// The calculator's screen: 22 characters a line.
constexpr std::size_t screenwidth = 22;

// One run. An empty name means standard input for the source and standard
// output for the list; a preview writes no list.
void run(const options& o, const std::string& inputfile, const std::string& outputfile) {
  // The table comes first, so that a missing or bad table touches no file.
  const std::string missing = o.table.empty() ? missingtable() : std::string();
  fileid table;
  tcvtlist cvts = loadcvtlist(o.table.empty() ? cvtfilename : o.table, missing, &table);
  warnings().report();
  const bool hastable = cvts.count() > 0;
  textfile inf;
  textfile outf;
  stringsink shown;
  inf.assign(inputfile);
  outf.assign(outputfile);
  // The source is opened first, so a source that cannot be opened leaves an
  // existing output untouched; and an output that is the source or the table
  // would be destroyed, so it is refused.
  inf.reset();
  if (o.preview) {
    outf.rewrite(shown);
  } else {
    refuseoverwrite(outputfile, inf.id(), table);
    outf.rewrite();
  }

  // Wrapped lines are converted as they are read, since the width counts
  // calculator characters; each piece is then a body line of its own.
  shaper wrap;
  if (o.wrap > 0) {
    wrap = [&](std::string_view line, long number, const storeline& store) {
      std::string converted;
      const std::size_t at = cvtline(cvts, line, converted);
      if (at != allconverted && hastable)
        noteunconverted(inf.shownname(), number, sequenceat(converted, at));
      for (std::string_view piece : wrapline(converted, o.wrap)) store(piece);
    };
  }
  tdocument doc = readsections(inf, wrap);
  warnings().report();
  if (o.wrap == 0) {
    cvtbody(cvts, doc.bodylist, [&](int c, std::string_view sequence) {
      if (hastable) noteunconverted(doc.source, doc.lineofbody(c), sequence);
    });
  }
  cvtbody(cvts, doc.indexlist, [&](int i, std::string_view sequence) {
    if (hastable) noteunconverted(doc.source, doc.lineofsection(i), sequence);
  });
  writelist(outf, doc, o.wrap);
  warnings().report();

  inf.close();
  outf.close();
  if (o.preview) {
    const std::string pages =
        preview(shown.bytes, glyphsof(cvts), o.wrap > 0 ? o.wrap : screenwidth);
    std::fwrite(pages.data(), 1, pages.size(), stdout);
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
    std::fprintf(stderr, "%s: %s\nTry 'calclist --help'.\n", programname.data(), o.error.c_str());
    return usageerror;
  }
  if (o.help) {
    usage();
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

// calclist [options] <inputfile> <outputfile>: turns a text document into
// one HP 48 list of strings. One run, in order: see which files the standard
// streams are, load the conversion table, open the source, read it and shape
// its lines, lay the list out, create the output, write the list (or its
// preview), close both files and end at once. A preview of a list
// file reads the strings from it instead of a document. Any failure ends the
// run at once through the run-time stop; warnings are told on standard error
// as each stage ends.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "cli/banner.h"
#include "cli/options.h"
#include "cli/overwrite.h"
#include "cli/usage.h"
#include "cli/varname.h"
#include "foundation/fdio.h"
#include "foundation/gzipchannel.h"
#include "foundation/process.h"
#include "foundation/runerror.h"
#include "foundation/textfile.h"
#include "foundation/warnings.h"
#include "list/layout.h"
#include "list/listreader.h"
#include "list/listsize.h"
#include "list/listwriter.h"
#include "list/preview.h"
#include "shaping/converter.h"
#include "shaping/shaper.h"
#include "source/manpage.h"
#include "source/markdown.h"
#include "source/sections.h"
#include "source/signature.h"
#include "table/loadcvtlist.h"

namespace {

// A calculator stores a file sent by Kermit under its file name: warns of a
// name it would refuse or cut short.
void noteoutputname(std::string_view outputfile) {
  const std::string_view name = outputfile.substr(outputfile.rfind('/') + 1);
  const varname v = calculatorname(name);
  if (v.how == varname::verdict::taken) return;
  warnings().note("output name", {}, 0, [&] {
    const std::string said =
        v.how == varname::verdict::refused
            ? "would be refused by a calculator receiving the file by Kermit (Invalid Name: it " +
                  v.why + ")"
        : v.how == varname::verdict::cut
            ? "would be stored as " + shown(v.stored) +
                  " by a calculator receiving the file by Kermit, as a name " + v.why
            : "would be stored as " + shown(v.stored) +
                  " by a calculator receiving the file by Kermit: " + v.why;
    return "the file name " + shown(name) + " " + said + "; a name that works: " + shown(v.works);
  });
}

// The strings of the list file `inf`, as the calculator would hold them.
// Stops with 107 when it would not take the file as one list of strings.
keptlist readlist(textfile& inf) {
  listfile file = readlistfile(inf.readrest(largestlistfile).view());
  if (!file.error.empty()) {
    stop(notalist, stopsite::notalist,
         {.name = inf.shownname(),
          .text = "is not a list of strings the calculator would take: " + file.error + " (byte " +
                  std::to_string(file.at) + ")"});
  }
  keptlist list;
  list.received = true;
  // The strings are views of the file's texts, moved into the list first.
  const std::string_view texts = list.made.emplace_back(std::move(file.texts));
  list.strings.reserve(file.count());
  for (std::size_t k = 0, from = 0; k < file.count(); from = file.ends[k++])
    list.strings.push_back({texts.substr(from, file.ends[k] - from), 0});
  return list;
}

// The road of a document: the reader of its format reads the source `inf`
// into `doc`, the shaper converts and shapes each body line as it is read,
// the names are converted once the body is, and the list is laid out.
// Without --from a name says Markdown, else the first lines say a man page.
// Markdown and a man page are always wrapped, by default to the reader's
// small font.
laidlist readdocument(textfile& inf, const options& o, const tcvtlist& cvts, tdocument& doc) {
  using format = options::format;
  format from = o.from;
  if (from == format::guessed) {
    from = ismarkdownname(inf.textname())           ? format::markdown
           : ismanpage(inf.lookahead(manpagestart)) ? format::manpage
                                                    : format::sections;
  }
  const sourcereader read = from == format::markdown  ? readmarkdown
                            : from == format::manpage ? readmanpage
                                                      : readsections;
  const wrapwidth wrap = o.wrap.width == 0 && from != format::sections ? smallwrap : o.wrap;
  converter convert(cvts, o.missing);
  const std::unique_ptr<lineshaper> shaper =
      makeshaper(wrap, o.reflow, o.form, convert, inf.shownname());
  doc = read(inf, *shaper);
  warnings().report();
  convert.names(doc);
  convert.tell(inf.name(), doc);
  return buildlist(doc, wrap, o.form);
}

// One run. An empty name means standard input for the source and standard
// output for the list; a preview writes its pages there instead of a list.
[[noreturn]] void run(const options& o, const std::string& inputfile,
                      const std::string& outputfile) {
  const std::string tablefile = o.table.empty() ? defaulttable() : o.table;
  // Before anything can stop, so that no stop line or message lands in a
  // file the run reads.
  routemessages(inputfile, outputfile, tablefile);
  noteoutputname(outputfile);
  // The table comes first, so that a missing or bad table touches no file;
  // but a preview writes no file, and one of a list file needs no table.
  fileid table;
  tcvtlist cvts;
  const auto loadtable = [&] {
    cvts = loadcvtlist(tablefile, o.table.empty() ? missingtable() : std::string(), &table);
    warnings().report();
  };
  const bool tablelater = o.preview && o.table.empty() && tablefile != cvtfilename &&
                          ::access(tablefile.c_str(), F_OK) != 0;
  if (!tablelater) loadtable();
  textfile inf;
  textfile outf;
  inf.assign(inputfile);
  outf.assign(outputfile);
  // The source is opened first, so a source that cannot be opened leaves an
  // existing output untouched; and an output that is the source or the table
  // would be destroyed, so it is refused.
  inf.reset();
  // A gzip file is read as the text it holds, whatever its name.
  if (inf.startswith(gzipmagic)) inf.inflate();
  const bool binarylist = inf.startswith(binarystart);
  const bool listfile = binarylist || inf.startswith(transferstart);
  // A list as the source of a conversion means the names are swapped, and
  // the output named second is most likely the user's document.
  if (listfile && !o.preview) {
    stop(swappednames, stopsite::sourceisalist,
         {.name = inf.shownname(),
          .text = "begins as a calculator list, not a document: are the two names swapped? "
                  "(calclist SOURCE LIST); nothing is written"});
  }
  // Any other file that is not a text would give a list of garbage.
  if (!listfile) {
    if (const std::string why = notatextreason(inf.lookahead(signatureblock)); !why.empty())
      stop(notatext, stopsite::notatext, {.name = inf.shownname(), .text = why});
  }
  if (tablelater && !listfile) loadtable();
  // What goes to a standard output closed at start would be lost unseen.
  if (outputfile.empty() && standardoutputclosed()) {
    stop(diskfull, stopsite::outputclosed, {.text = "write error: standard output is closed"});
  }
  refuseoverwrite(outputfile, inf.id(), table);

  // The strings: a preview of a list file shows what the calculator would
  // hold of it; anything else is a source document.
  tdocument doc;
  // Kept here, as the document is: the run ends without releasing them.
  std::optional<keptlist> kept;
  std::optional<laidlist> laid;
  if (listfile) {
    kept.emplace(readlist(inf));
  } else {
    laid.emplace(readdocument(inf, o, cvts, doc));
  }
  const stringlist& list = kept ? static_cast<const stringlist&>(*kept) : *laid;
  // The output is created, or truncated where it is written in place, only
  // once the list is whole: a run that stops before leaves it as it was.
  outf.rewrite();
  // Then one sink: the pages as the stack shows them, or the list itself.
  if (o.preview) {
    // A list file is sent as it stands, in its own form.
    const listform form = !listfile ? o.form : binarylist ? listform::binary : listform::transfer;
    outf.writetext(preview(list, glyphsof(cvts),
                           o.shown == options::view::reader ? readerscreen : stackscreen, form));
    outf.endwrite();
  } else {
    writelist(outf, list, o.form);
  }
  warnings().report();

  inf.close();
  outf.close();
  // The list is in place: the run ends at once, and the system takes back
  // its memory whole rather than record by record.
  _exit(completed);
}

// Writes what --help or --version shows; a failed write fails the run, as
// it does in coreutils.
int show(std::string_view text) {
  if (writenosignal(STDOUT_FILENO, text)) return completed;
  tell(std::string(programname) + ": write error: " + std::strerror(errno) + "\n");
  return usageerror;
}

}  // namespace

int main(int argc, char** argv) {
  guardstandardstreams();
  installstops();
  const options o = parseoptions(argc, argv);
  if (!o.error.empty()) {
    tell(std::string(programname) + ": " + o.error + "\nTry '" + std::string(programname) +
         " --help' for more information.\n");
    return usageerror;
  }
  if (o.help) return show(usagetext());
  if (o.version) return show(std::string(programname) + " " + CALCLIST_VERSION + "\n");
  warnings().quiet = o.quiet;
  warnings().verbose = o.verbose;
  const std::string inputfile = o.names.size() > 0 ? o.names[0] : "";
  const std::string outputfile = o.names.size() > 1 ? o.names[1] : "";
  if (inputfile.empty() && outputfile.empty()) {
    showbanner();
    return 0;
  }
  if (o.names.size() > 2) {
    warnings().note("extra arguments", {}, 0, [&] {
      // A few names say what was meant; a shell glob gone wrong gives many.
      constexpr std::size_t named = 3;
      std::string text = "arguments after the second are ignored:";
      const std::size_t extra = o.names.size() - 2;
      for (std::size_t k = 0; k < extra && k < named; ++k)
        text.append(" ").append(shown(o.names[k + 2]));
      if (extra > named) text += " and " + std::to_string(extra - named) + " more";
      return text;
    });
  }
  run(o, boundname(inputfile), boundname(outputfile));
  return 0;
}

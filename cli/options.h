// The command line, parsed as GNU tools parse theirs (getopt_long): options
// anywhere among the names, short ones bundled (-qw 22, -w22), long ones
// with "=" (--wrap=22) or abbreviated (--wr 22); "--" ends the options. Any
// other word that begins with "-" is a mistake, so a file called "-x" is
// named ./-x or after "--". A name "-" stands for standard input (the first)
// or standard output (the second), like an empty name. No environment
// variable changes the parsing.
#ifndef CLI_OPTIONS_H_
#define CLI_OPTIONS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/listform.h"
#include "shaping/wrap.h"

// One option: "-x" and "--long", and the name of its value when it takes one;
// an optional value is given to the long form only, as "--long=VALUE".
// --help, README.md, calclist.1.in and Calclist.doc list the same options, and
// tests/documents_test.cpp holds them to this table.
struct knownoption {
  char shortname;
  std::string_view longname;
  std::string_view value;
  bool optional = false;
};

inline constexpr knownoption optiontable[] = {
    {'t', "table", "FILE"},          // the conversion table, instead of cvt.lst
    {'m', "missing", "TEXT"},        // each UTF-8 character the table lacks written as TEXT
    {'f', "from", "FORMAT"},         // the source's format: sections, markdown or man
    {'b', "binary", ""},             // the list as a binary object
    {'e', "escape", ""},             // the list in the calculator's own 7-bit form
    {'q', "quiet", ""},              // no warnings
    {'v', "verbose", ""},            // every warning at every place
    {'w', "wrap", "N"},              // body lines wrapped to N characters (8-255), small or medium
    {'r', "reflow", ""},             // consecutive lines joined into paragraphs, then wrapped
    {'p', "preview", "VIEW", true},  // the pages on standard output instead of a list
    {'h', "help", ""},               // usage on standard output
    {'V', "version", ""},            // the version on standard output
};

struct options {
  bool help = false;
  bool version = false;
  bool quiet = false;
  bool verbose = false;
  bool preview = false;
  // The screen the preview draws: a stack level's 17 columns, or the
  // reader's page of 33 in the small font.
  enum class view { stack, reader };
  view shown = view::stack;
  // The form the list is written in.
  listform form = listform::transfer;
  // The wrap width (shaping/wrap.h); 0 for none.
  wrapwidth wrap;
  // Consecutive body lines are one paragraph.
  bool reflow = false;
  // The source's format, as --from names it; guessed from the name and the
  // first lines when not given.
  enum class format { guessed, sections, markdown, manpage };
  format from = format::guessed;
  // The table file; empty for cvt.lst in the current directory.
  std::string table;
  // What a UTF-8 character the table lacks is written as; none to write its
  // bytes.
  std::optional<std::string> missing;
  // The names as given, "-" included.
  std::vector<std::string> names;
  // What is wrong with the command line, or empty.
  std::string error;
};

options parseoptions(int argc, const char* const* argv);

// The name bound to a text file for the given name: "-" is the standard
// stream, as the empty name is.
std::string boundname(const std::string& name);

#endif  // CLI_OPTIONS_H_

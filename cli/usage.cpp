/*
 * Composes the help text and chooses the conversion table for a run that names none. The installed
 * paths are fixed when the program is compiled, and the same table path is both printed in the
 * help and returned as the fallback. The choice goes from the current directory to the installed
 * table, and a separate text words the reason for the case that neither is there.
 */
#include "cli/usage.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "foundation/textstring.h"
#include "shaping/wrap.h"
#include "table/loadcvtlist.h"

// Plain arrays, not strings: nothing may allocate before main installs the
// stop for exhausted memory.
constexpr char installedtable[] = CALCLIST_DATADIR "/cvt.lst";
// The compiler joins the two literals, so CALCLIST_DATADIR must itself be a string literal and
// needs no slash at its end.
constexpr char installedmanual[] = CALCLIST_DATADIR "/Calclist.doc";
constexpr char installedreader[] = CALCLIST_DATADIR "/reader.hp";

// The limits and paths are filled in, so a change to the constants reaches the help by itself;
// widths such as 17 and 21 are typed into the text and have to be changed by hand.
std::string usagetext() {
  char text[4096];
  // The text is a format string: a percent sign added to it must be doubled. The values after it
  // are matched by position, first the three numbers (the range of N, then the cut length), then
  // the manual, the table and the reader, so moving a line that holds one means moving its
  // argument too.
  const int n = std::snprintf(
      text, sizeof text,
      "Usage: calclist [OPTION]... [INPUTFILE [OUTPUTFILE]]\n"
      "Turn a text document, split into sections by header lines such as [Intro],\n"
      "into one HP 48 list of strings in the calculator's ASCII transfer form.\n"
      "\n"
      "  -t, --table FILE  read the conversion table from FILE instead of cvt.lst\n"
      "                    in the current directory, or the installed table\n"
      "                    when there is none\n"
      "  -m, --missing TEXT write each UTF-8 character the table lacks as TEXT\n"
      "                    ('' drops them) instead of as its bytes\n"
      "  -f, --from FORMAT read the source as sections (header lines such as\n"
      "                    [Intro]), markdown or man (a man page as man writes\n"
      "                    it); a name ending in .md or .markdown is Markdown,\n"
      "                    a source that begins as a man page one, anything\n"
      "                    else sections\n"
      "  -b, --binary      write the list as a binary object, for emulators and\n"
      "                    binary transfers: the calculator holds every byte\n"
      "  -e, --escape      write the list in the calculator's own 7-bit form, with\n"
      "                    backslash codes: safe through any text channel\n"
      "  -q, --quiet       do not show warnings\n"
      "  -v, --verbose     show every warning at every line it applies to, and\n"
      "                    every character the table lacks, with how often\n"
      "  -w, --wrap N      wrap body lines to N calculator characters (%zu to %zu),\n"
      "                    or small: to the reader's line, each letter measured\n"
      "                    in the small font, so that none is cut at the screen's\n"
      "                    edge; medium: the medium font's 21 columns; 17 reads\n"
      "                    whole on the stack. Lines are then read whole, not cut\n"
      "                    at %zu bytes, tabs become blanks, and paragraphs keep\n"
      "                    an empty line. Markdown and man pages are wrapped to\n"
      "                    small unless a width is given\n"
      "  -r, --reflow      join consecutive body lines into paragraphs before\n"
      "                    wrapping them (--wrap small unless a width is given)\n"
      "  -p, --preview[=VIEW] show the pages on standard output as the calculator\n"
      "                    will hold them, and write no list: VIEW stack (the\n"
      "                    default) shows 17 columns, as a stack level does;\n"
      "                    reader shows the reader's page, in the small font\n"
      "  -h, --help        show this help and exit\n"
      "  -V, --version     show the version and exit\n"
      "  --                end the options\n"
      "\n"
      "An empty name or - means standard input for INPUTFILE and standard output\n"
      "for OUTPUTFILE; without OUTPUTFILE the list goes to standard output. With\n"
      "no names at all calclist shows its banner. Options may stand anywhere; name\n"
      "a file that begins with - as ./-x, or after --.\n"
      "\n"
      "Lines end with CR LF, CR or LF.\n"
      "\n"
      "The manual:          %s (and man calclist)\n"
      "The installed table: %s\n"
      "The reader program:  %s\n"
      "                     (pages a list on a 48SX or 48GX; reader.bin for emulators)\n",
      minwrap, maxline, maxline, installedmanual, installedtable, installedreader);
  // snprintf returns a negative number when it fails. Without the lower bound of 0, a -1 would
  // turn into the largest std::size_t; with it the result is an empty string.
  return std::string(text, static_cast<std::size_t>(std::max(n, 0)));
}

// Only ENOENT leads to the installed table. A cvt.lst without read permission still exists for
// F_OK and is chosen, so the run reports it instead of quietly using another table. errno is
// looked at only after access has failed, since a successful call does not set it. The name
// returned is relative, so it holds for the current directory of the moment.
std::string defaulttable() {
  // A name that cannot be looked at is taken, so that reading it tells why.
  if (::access(cvtfilename, F_OK) == 0 || errno != ENOENT) return cvtfilename;
  // Returned without a look at whether it exists; that shows when the table is opened.
  return installedtable;
}

// The text starts in the middle of a sentence and does not name the installed file, so it reads
// properly only after a file name. The first piece is made a std::string because + cannot join a
// literal to another character array.
std::string missingtable() {
  return std::string("not found, and there is no ") + cvtfilename +
         " in the current directory (or use --table FILE)";
}

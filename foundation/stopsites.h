// Every check that can stop a run, and the location its stop line prints as
// UUUU:SSSS: the unit that holds the check, then a site number within that
// unit. A number is given once and never reused, so a reported location leads
// to the same check in every version, however the code around it is edited.
//
// Units: 0001 text files, 0002 lists, 0003 memory, 0004 the run itself, 0005
// the conversion table, 0006 the source readers.
#ifndef FOUNDATION_STOPSITES_H_
#define FOUNDATION_STOPSITES_H_

#include <cstdint>

enum class stopsite : std::uint32_t {
  // 0001 text files (foundation/textfile.cpp)
  openinput = 0x0001'0001,     // reset: open for reading refused
  examineinput = 0x0001'0002,  // reset: fstat of the opened file failed
  inputisdir = 0x0001'0003,    // reset: the name is a directory
  openoutput = 0x0001'0004,    // rewrite: create or truncate refused
  flushatclose = 0x0001'0005,  // close: writing out the buffer failed
  closefile = 0x0001'0006,     // close: the system refused to close
  readbytes = 0x0001'0007,     // a read of the file failed
  readnumber = 0x0001'0008,    // readinteger: the token is not a number
  endstatement = 0x0001'0009,  // endwrite: an item of the statement failed
  replacefile = 0x0001'000A,   // close: the new file could not take the old one's place
  brokengzip = 0x0001'000B,    // a gzip file's data are corrupt or cut short (gzipchannel.cpp)

  // 0002 lists (foundation/tlist.h)
  appendfull = 0x0002'0001,  // append: the list holds 16,380 elements
  atoutside = 0x0002'0002,   // at: the position is outside the list

  // 0003 memory (foundation/process.cpp)
  nomemory = 0x0003'0001,  // a record or a larger list could not be allocated

  // 0004 the run (cli/overwrite.cpp, cli/calclist.cpp)
  outputissource = 0x0004'0001,  // the output is the source being read
  examineoutput = 0x0004'0002,   // the output exists but cannot be examined
  outputistable = 0x0004'0003,   // the output is the table the run loaded
  notalist = 0x0004'0004,        // a list file to preview is not one list of strings
  sourceisalist = 0x0004'0005,   // the source of a conversion is a list file
  outputclosed = 0x0004'0006,    // the list or preview is for a closed standard output
  notatext = 0x0004'0007,        // the source is an image, an archive, UTF-16 or other bytes

  // 0005 the conversion table (table/loadcvtlist.cpp)
  opentext = 0x0005'0001,  // a replacement text has no closing quote

  // 0006 the source readers (source/markdown.cpp, source/manpage.cpp)
  largemarkdown = 0x0006'0001,  // a Markdown source is larger than any list holds
  largemanpage = 0x0006'0002,   // a man page is larger than any list holds
};

#endif  // FOUNDATION_STOPSITES_H_

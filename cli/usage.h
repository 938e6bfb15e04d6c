// What calclist tells about itself: its usage, and where its installed
// manual and table are.
#ifndef CLI_USAGE_H_
#define CLI_USAGE_H_

#include <string>

// The usage text --help shows.
std::string usagetext();

// The table a run reads without --table: cvt.lst in the current directory
// when there is one, else the installed table.
std::string defaulttable();

// The reason told when neither is there.
std::string missingtable();

#endif  // CLI_USAGE_H_

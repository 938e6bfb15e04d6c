// What calclist tells about itself: its usage, and where its installed
// manual and table are.
#ifndef DRIVER_USAGE_H_
#define DRIVER_USAGE_H_

#include <string>

// The usage text --help shows.
std::string usagetext();

// The reason told when cvt.lst is not in the current directory, naming the
// installed table and the option for another.
std::string missingtable();

#endif  // DRIVER_USAGE_H_

// calclist never writes into a file it reads: the output may be neither the
// source nor the table, under any name or link, and no stop line or message
// goes to a standard stream that is one of them.
#ifndef CLI_OVERWRITE_H_
#define CLI_OVERWRITE_H_

#include <string>

#include "foundation/fileid.h"

// Before anything can stop: when standard output is the source, the table or
// the named output, stop lines go to standard error; when standard error is
// the source or the table, nothing is written to it (and a stop line that
// would have gone there goes nowhere). A standard stream that cannot be
// examined is taken for one of them. An empty `inputfile` is standard input.
void routemessages(const std::string& inputfile, const std::string& outputfile,
                   const std::string& tablefile);

// Stops with 5 when `outputfile` (standard output when empty) is the source
// or the table, and with the mapped code when it exists but cannot be
// examined; both before it is truncated.
void refuseoverwrite(const std::string& outputfile, const fileid& source, const fileid& table);

#endif  // CLI_OVERWRITE_H_

// calclist never writes into a file it reads: the output may be neither the
// source nor the table, under any name or link.
#ifndef DRIVER_OVERWRITE_H_
#define DRIVER_OVERWRITE_H_

#include <string>

#include "foundation/fileid.h"

// Stops with 5 when `outputfile` (standard output when empty) is the source
// or the table, and with the mapped code when it exists but cannot be
// examined; both before it is truncated. When standard output is the output,
// stop lines go to standard error from then on.
void refuseoverwrite(const std::string& outputfile, const fileid& source, const fileid& table);

#endif  // DRIVER_OVERWRITE_H_

// Writing to and reading from a file descriptor the way every write of
// calclist needs: whole, after short transfers and interruptions, and
// waiting on a non-blocking descriptor instead of failing with EAGAIN.
#ifndef FOUNDATION_FDIO_H_
#define FOUNDATION_FDIO_H_

#include <cstddef>

// Writes all of p to the descriptor fd, going on after short writes and
// interruptions, and waiting while a non-blocking descriptor is full; gives up
// silently when the descriptor refuses, as there is nowhere left to report
// to. Never allocates.
void writeall(int fd, const char* p, std::size_t n);

// After a failed read or write on fd: true when it is worth trying again,
// because it was interrupted, or because fd is non-blocking and had no room
// or data (then it waits, with poll, for `events`).
bool retried(int fd, short events);

#endif  // FOUNDATION_FDIO_H_

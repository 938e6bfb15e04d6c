// Writing to a file descriptor the way every write of calclist needs: whole,
// after short transfers and interruptions, and waiting on a non-blocking
// descriptor instead of failing with EAGAIN. Messages to the user (reasons,
// warnings, usage errors) go through tell(), which nothing can make fail.
#ifndef FOUNDATION_FDIO_H_
#define FOUNDATION_FDIO_H_

#include <cstddef>
#include <string_view>

// Writes all of p to the descriptor fd, going on after short writes and
// interruptions, and waiting while a non-blocking descriptor is full. False,
// with errno set, when the descriptor refuses. Never allocates.
bool writeall(int fd, const char* p, std::size_t n);

// After a failed read or write on fd: true when it is worth trying again,
// because it was interrupted, or because fd is non-blocking and had no room
// or data (then it waits, with poll, for `events`).
bool retried(int fd, short events);

// As writeall, but a closed pipe raises no SIGPIPE: the write just fails
// with EPIPE. For what calclist writes last, or writes besides its list.
bool writenosignal(int fd, std::string_view bytes);

// Writes a message to standard error, unless messages are silenced. Its
// failure changes nothing: a closed pipe raises no SIGPIPE, and the run goes
// on as without it. Never allocates.
void tell(std::string_view message);

// From now on tell() writes nothing: standard error is a file the run reads.
void silencemessages();
bool messagessilenced();

#endif  // FOUNDATION_FDIO_H_

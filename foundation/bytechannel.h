// Where a text file's bytes come from or go to: a file descriptor in the
// program, memory in tests and fuzz targets. A channel reports failures as
// negative errno values; the text file turns them into stops.
#ifndef FOUNDATION_BYTECHANNEL_H_
#define FOUNDATION_BYTECHANNEL_H_

#include <cstddef>

class bytechannel {
 public:
  virtual ~bytechannel() = default;
  // Reads up to n bytes into p: the count, 0 at the physical end, or -errno.
  virtual long read(unsigned char* p, std::size_t n) = 0;
  // Writes up to n bytes from p: the count (0 means no room), or -errno.
  virtual long write(const unsigned char* p, std::size_t n) = 0;
  // True for a character device, which is given every write statement as it
  // ends instead of a full buffer at a time.
  virtual bool chardevice() const { return false; }
  // About how many bytes are left to read, when the channel knows (a
  // regular file), else 0: room to make before reading them all.
  virtual std::size_t sizehint() const { return 0; }
};

#endif  // FOUNDATION_BYTECHANNEL_H_

// A file in memory, for the fuzz targets: its name can be bound to a text file
// like any file on disk, so the targets run the real reading and writing code.
#ifndef FUZZ_MEMFILE_H_
#define FUZZ_MEMFILE_H_

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

class memfile {
 public:
  memfile() : fd_(memfd_create("calclist-fuzz", 0)) {
    if (fd_ < 0) std::abort();
  }
  ~memfile() { close(fd_); }
  memfile(const memfile&) = delete;
  memfile& operator=(const memfile&) = delete;

  std::string name() const { return "/proc/self/fd/" + std::to_string(fd_); }

  void set(std::string_view bytes) {
    if (ftruncate(fd_, 0) != 0 ||
        pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
      std::abort();
  }

  std::string contents() const {
    struct stat st;
    if (fstat(fd_, &st) != 0) std::abort();
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    if (pread(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
      std::abort();
    return bytes;
  }

 private:
  int fd_;
};

#endif  // FUZZ_MEMFILE_H_

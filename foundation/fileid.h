// Which file object a name or descriptor stands for, so that calclist never
// writes into a file it reads: a regular file is its device and inode, a
// block device its device number. Character devices (terminals, /dev/null)
// and pipes are never the same as anything, as writing to them destroys
// nothing.
#ifndef FOUNDATION_FILEID_H_
#define FOUNDATION_FILEID_H_

#include <sys/stat.h>
#include <sys/types.h>

struct fileid {
  mode_t type = 0;  // S_IFREG, S_IFBLK, ... or 0 for none
  dev_t dev = 0;
  ino_t ino = 0;
  dev_t rdev = 0;
};

inline fileid fileidof(const struct stat& st) {
  return {static_cast<mode_t>(st.st_mode & S_IFMT), st.st_dev, st.st_ino, st.st_rdev};
}

// True when writing through one would overwrite what the other holds.
inline bool samefile(const fileid& a, const fileid& b) {
  if (a.type != b.type) return false;
  if (a.type == S_IFREG) return a.dev == b.dev && a.ino == b.ino;
  if (a.type == S_IFBLK) return a.rdev == b.rdev;
  return false;
}

#endif  // FOUNDATION_FILEID_H_

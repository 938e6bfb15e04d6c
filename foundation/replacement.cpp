#include "foundation/replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "foundation/runerror.h"

namespace {

// The file a write to `name` replaces: `name` itself, or a symbolic link's
// target; empty when it is to be written in place.
std::string targetof(const std::string& name, struct stat& st, bool& exists) {
  struct stat link;
  std::string target = name;
  if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(name.c_str(), resolved) == nullptr) return {};
    target = resolved;
  }
  exists = ::stat(target.c_str(), &st) == 0;
  if (!exists) return errno == ENOENT ? target : std::string();
  return S_ISREG(st.st_mode) && st.st_nlink == 1 ? target : std::string();
}

// The folder part of `path`, with its slash: "" for a bare name.
std::string folderof(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates the file `path`, new, and has a stop or a signal remove it: no
// signal comes between the two.
int createpending(const std::string& path) {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const int err = errno;
  if (fd >= 0) removeatstop(path);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = err;
  return fd;
}

}  // namespace

int replacement::create(const std::string& name) {
  struct stat st {};
  bool exists = false;
  std::string target = targetof(name, st, exists);
  if (target.empty()) return -1;
  const std::string stem =
      folderof(target) + "." + target.substr(folderof(target).size()) + ".calclist-";
  int fd = -1;
  for (unsigned attempt = 0; fd < 0; ++attempt) {
    temporary_ = stem + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = createpending(temporary_);
    if (fd < 0 && (errno != EEXIST || attempt == 99)) {
      temporary_.clear();
      // A folder that takes no new file, or no longer name, still lets the
      // file be written.
      return errno == EACCES || errno == EPERM || errno == ENAMETOOLONG ? -1 : -2;
    }
  }
  // The new file keeps what the old one had; where it cannot, the old file
  // is written in place rather than changed in kind.
  const bool owner = !exists || (st.st_uid == ::geteuid() && st.st_gid == ::getegid()) ||
                     ::fchown(fd, st.st_uid, st.st_gid) == 0;
  if (!owner || (exists && ::fchmod(fd, st.st_mode & 07777) != 0)) {
    ::close(fd);
    discard();
    return -1;
  }
  target_ = std::move(target);
  return fd;
}

bool replacement::complete() {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    discard();
    errno = err;
    return false;
  }
  temporary_.clear();
  removeatstop({});
  return true;
}

void replacement::discard() {
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  temporary_.clear();
  removeatstop({});
}

#include "foundation/replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "foundation/runerror.h"

namespace {

// The file a write to `name` replaces: `name` itself, or a symbolic link's
// target; empty when it is to be written in place, as it is when it cannot
// be examined (what it is then is not known).
std::string targetof(const std::string& name, struct stat& st, bool& exists) {
  struct stat link;
  std::string target = name;
  if (::lstat(name.c_str(), &link) != 0) {
    if (errno != ENOENT) return {};
  } else if (S_ISLNK(link.st_mode)) {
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

// A temporary file's name in a folder: the prefix, this process's number,
// "-" and six random letters and digits, so that nobody can guess or
// exhaust the names, and a later run can tell one whose run was killed. The prefix names the
// target, ".doc.hp.calclist-", unless the name would pass what a folder takes: then ".calclist-".
constexpr std::string_view shortprefix = ".calclist-";
constexpr std::size_t randomlength = 6;

std::string prefixfor(const std::string& base) {
  const std::string prefix = "." + base + std::string(shortprefix);
  // The process number takes at most 10 digits.
  return prefix.size() + 10 + 1 + randomlength <= NAME_MAX ? prefix : std::string(shortprefix);
}

// Removes the temporary files of `prefix` in `folder` that a run killed
// outright left: those whose process is gone. A name of any other shape is
// not ours and is left.
void removestale(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 10 ||
        rest.size() != dash + 1 + randomlength ||
        rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const long pid = std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
    if (pid <= 0 || pid > INT_MAX || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
      continue;
    const std::string path = folder + std::string(name);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

// Creates a new temporary file from `path`, a name ending in as many X as
// randomlength that it fills with random letters and digits, as a file
// creation gives it (the umask, a folder's default ACL), and has a stop or
// a signal remove it: no signal comes between the two.
int createpending(std::string& path) {
  constexpr std::string_view letters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::size_t at = path.size() - randomlength;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    unsigned char bytes[randomlength];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return -1;
    for (std::size_t k = 0; k < randomlength; ++k)
      path[at + k] = letters[bytes[k] % letters.size()];
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int err = errno;
    if (fd >= 0) removeatstop(path);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = err;
    if (fd < 0 && errno != EEXIST) return -1;
  }
  return fd;
}

// Copies the extended attributes of `from`, the ACL among them, to `fd`;
// false when one cannot be read or set.
bool copyattributes(const std::string& from, int fd) {
  const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP;
  std::vector<char> names(static_cast<std::size_t>(size));
  const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
  if (got < 0) return false;
  std::vector<char> value;
  for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
    const char* name = names.data() + at;
    at += std::string_view(name).size() + 1;
    const ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) return false;
    value.resize(static_cast<std::size_t>(length));
    const ssize_t read = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (read < 0 || ::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(read), 0) != 0)
      return false;
  }
  return true;
}

// Gives the new file `fd` what the old one, `st` at `target`, had: its owner
// and group (a new file takes a setgid folder's group), its permission bits
// and its extended attributes, the ACL among them; false where one cannot be
// kept.
bool keepwhatithad(int fd, const struct stat& st, const std::string& target) {
  struct stat made;
  if (::fstat(fd, &made) != 0) return false;
  if ((made.st_uid != st.st_uid || made.st_gid != st.st_gid) &&
      ::fchown(fd, st.st_uid, st.st_gid) != 0)
    return false;
  return ::fchmod(fd, st.st_mode & 07777) == 0 && copyattributes(target, fd);
}

// Writes the file `from` over `to` in place, for a target rename cannot
// replace; false, with errno set, when a step fails.
bool copyover(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  bool ok = out >= 0;
  char buffer[1 << 16];
  for (ssize_t n; ok && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      ok = errno == EINTR;
      continue;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      done += w > 0 ? w : 0;
    }
  }
  const int err = errno;
  if (out >= 0 && ::close(out) != 0 && ok) ok = false;
  ::close(in);
  if (!ok) errno = err;
  return ok;
}

}  // namespace

int replacement::create(const std::string& name) {
  struct stat st {};
  bool exists = false;
  std::string target = targetof(name, st, exists);
  if (target.empty()) return -1;
  const std::string folder = folderof(target);
  const std::string prefix = prefixfor(target.substr(folder.size()));
  removestale(folder, prefix);
  temporary_ = folder + prefix + std::to_string(::getpid()) + "-" + std::string(randomlength, 'X');
  const int fd = createpending(temporary_);
  if (fd < 0) {
    temporary_.clear();
    // A folder that takes no new file, or no longer name, still lets the
    // file be written.
    return errno == EACCES || errno == EPERM || errno == ENAMETOOLONG ? -1 : -2;
  }
  // The new file keeps what the old one had; where it cannot, the old file
  // is written in place rather than changed in kind.
  if (exists && !keepwhatithad(fd, st, target)) {
    ::close(fd);
    discard();
    return -1;
  }
  target_ = std::move(target);
  return fd;
}

bool replacement::complete() {
  // A file mounted in its place cannot be renamed over: it is written in
  // place from the complete new list.
  bool replaced = ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!replaced && errno == EBUSY && copyover(temporary_, target_)) {
    ::unlink(temporary_.c_str());
    replaced = true;
  }
  if (!replaced) {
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

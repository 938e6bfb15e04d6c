/*
 * Moves bytes between a channel and one buffer, turning them into lines, tokens and whole contents
 * on input and gathering write items on output. A file is bound with assign and opened by reset or
 * rewrite, over its own descriptor or a caller's channel. Input reaches the readers through fill,
 * which replaces a spent buffer, or readmore, which keeps what is held. Output goes through put
 * and flushbuffer, whose first failure stays in result_ until endwrite or close stops on it. Close
 * must come last for output, since the destructor drops unwritten bytes.
 */
#include "foundation/textfile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "foundation/fdio.h"
#include "foundation/runerror.h"

namespace {

// True when the directory part of `name` does not exist, which turns "no such
// file" into "path not found".
bool directorymissing(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return false;
  // For "/a.lst" the slash is at 0 and the directory is "/", not the empty string that substr
  // would give.
  const std::string dir = slash == 0 ? "/" : name.substr(0, slash);
  struct stat st;
  return ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

int hexdigit(unsigned char b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  return -1;
}

// The value of a number token, or nothing when it is not a valid number.
std::optional<std::int32_t> parseinteger(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  if (!token.empty() && token[0] == '$') {
    token.remove_prefix(1);
    if (token.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (unsigned char b : token) {
      const int d = hexdigit(b);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(d);
      // Checked at each digit, so value stays below 2^36 however many digits follow, and leading
      // zeros do no harm.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // Taken as a 32-bit two's-complement number, then negated in 32 bits.
    const auto bits = static_cast<std::uint32_t>(value);
    // Unsigned subtraction wraps: "$FFFFFFFF" gives -1, "-$FFFFFFFF" gives 1, and "$80000000"
    // gives -2147483648.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }
  if (token.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (unsigned char b : token) {
    if (b < '0' || b > '9') return std::nullopt;
    value = value * 10 + (b - '0');
    // The bound is one above the largest positive value because the sign is applied later:
    // "-2147483648" passes here and below, while "2147483648" passes here and is refused after the
    // loop.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

int oserror(int err, const std::string& name) {
  switch (err) {
    case ENOENT:
      // The same errno covers a missing file and a missing folder, so the directory is looked up
      // to tell status 2 from status 3.
      return directorymissing(name) ? pathnotfound : filenotfound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return pathnotfound;
    case EMFILE:
    case ENFILE:
      return toomanyfiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return accessdenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return diskfull;
    case EROFS:
      return readonlydisk;
    default:
      return generalfailure;
  }
}

// Gives the count read, 0 at the end, or the errno negated, which callers turn back with -n. The
// call is repeated for as long as retried() says so.
long textfile::fdchannel::read(unsigned char* p, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, p, n);
    if (got >= 0) return got;
    if (!retried(fd, POLLIN)) return -errno;
  }
}

std::size_t textfile::fdchannel::sizehint() const {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  // Counts from the current offset, as standard input may be a file already read in part: 1000
  // bytes at offset 200 leave 800. A pipe or terminal gives 0, which readrest takes as no more
  // than a hint.
  const off_t at = lseek(fd, 0, SEEK_CUR);
  return at >= 0 && st.st_size > at ? static_cast<std::size_t>(st.st_size - at) : 0;
}

long textfile::fdchannel::write(const unsigned char* p, std::size_t n) {
  for (;;) {
    const ssize_t put = ::write(fd, p, n);
    if (put >= 0) return put;
    if (!retried(fd, POLLOUT)) return -errno;
  }
}

textfile::textfile(std::size_t buffersize)
    : buffer_(std::make_unique_for_overwrite<unsigned char[]>(buffersize)),
      buffersize_(buffersize) {}

textfile::~textfile() {
  // A caller's channel and the standard streams are not this object's to close.
  if (state_ != state::closed && ownsdescriptor()) ::close(fdc_.fd);
}

void textfile::assign(std::string name, std::string_view missing) {
  name_ = std::move(name);
  missing_ = missing;
}

std::string_view textfile::shownname() const {
  if (!isstandard()) return name_;
  return state_ == state::output ? standardoutput : standardinput;
}

void textfile::oserrorstop(int err, stopsite where) const {
  // A `missing` text given to assign also fixes the status at 2, so the directory is not looked
  // up.
  const bool notfound = err == ENOENT && !missing_.empty();
  const int code = notfound ? filenotfound : oserror(err, name_);
  stop(code, where, {.name = shownname(), .text = notfound ? missing_ : std::strerror(err)});
}

void textfile::open(bytechannel& channel, state m) {
  channel_ = &channel;
  state_ = m;
  // Input and output share pos_, so both marks start at zero for either use.
  pos_ = end_ = 0;
  physicalend_ = false;
  result_ = 0;
  nextline_ = lastline_ = 1;
}

void textfile::reset() {
  const int fd = isstandard() ? STDIN_FILENO : ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) oserrorstop(errno, stopsite::openinput);
  fdc_.fd = fd;
  open(fdc_, state::input);
  struct stat st;
  if (::fstat(fd, &st) != 0) oserrorstop(errno, stopsite::examineinput);
  // Opening a directory succeeds here; only its first read would fail, after
  // the output had been truncated. Refuse it now, as DOS does.
  if (S_ISDIR(st.st_mode)) oserrorstop(EISDIR, stopsite::inputisdir);
  id_ = fileidof(st);
}

void textfile::rewrite() {
  int fd = isstandard() ? STDOUT_FILENO : replacement_.create(name_);
  // Only -1 leads to writing the named file itself; another negative result goes straight to the
  // stop below, with errno untouched.
  if (fd == -1) fd = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  state_ = state::output;
  if (fd < 0) oserrorstop(errno, stopsite::openoutput);
  fdc_.fd = fd;
  struct stat st;
  fdc_.chardevice_ = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
  open(fdc_, state::output);
}

void textfile::reset(bytechannel& channel) { open(channel, state::input); }

void textfile::rewrite(bytechannel& channel) { open(channel, state::output); }

void textfile::close() {
  const bool output = state_ == state::output;
  if (output) {
    flushbuffer();
    // Tested here because bytes buffered since the last flush have not yet met the system; a stop
    // now leaves the replacement undone.
    if (result_ != 0) stop(result_, stopsite::flushatclose, writereason());
  }
  const bool release = ownsdescriptor();
  // Marked closed before the descriptor is released, so that the destructor does not close the
  // same number again.
  state_ = state::closed;
  if (release && ::close(fdc_.fd) != 0) oserrorstop(errno, stopsite::closefile);
  if (!output) return;
  // The list is in place once it is renamed: no signal comes between that
  // and marking the run completed.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const bool placed = !replacement_.active() || replacement_.complete();
  // Saved at once, since the calls that follow may change errno before the failure is reported.
  const int err = errno;
  if (placed) markcompleted();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (!placed) oserrorstop(err, stopsite::replacefile);
}

bool textfile::fill() {
  // Once the end is seen the channel is not asked again; a terminal could otherwise wait for more
  // input after its end.
  if (physicalend_) return false;
  const long n = channel_->read(buffer_.get(), buffersize_);
  if (n < 0) oserrorstop(static_cast<int>(-n), stopsite::readbytes);
  pos_ = 0;
  end_ = static_cast<std::size_t>(n);
  physicalend_ = n == 0;
  return n > 0;
}

bool textfile::readmore() {
  if (physicalend_) return false;
  // Bytes already taken, those before pos_, are kept too, so pos_ stays valid when the buffer
  // doubles.
  if (end_ == buffersize_) {
    auto larger = std::make_unique_for_overwrite<unsigned char[]>(2 * buffersize_);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    buffersize_ *= 2;
  }
  const long n = channel_->read(buffer_.get() + end_, buffersize_ - end_);
  if (n < 0) oserrorstop(static_cast<int>(-n), stopsite::readbytes);
  physicalend_ = n == 0;
  end_ += static_cast<std::size_t>(n);
  return n > 0;
}

void textfile::skipbom() {
  static constexpr char bom[] = {'\xEF', '\xBB', '\xBF'};
  if (startswith({bom, sizeof bom})) pos_ += sizeof bom;
}

// Leaves the bytes unread whether they match or not; a text shorter than the prefix gives false.
bool textfile::startswith(std::string_view prefix) {
  // A short read may give fewer bytes than the prefix: gather them.
  while (end_ - pos_ < prefix.size() && readmore()) continue;
  return end_ - pos_ >= prefix.size() &&
         std::memcmp(buffer_.get() + pos_, prefix.data(), prefix.size()) == 0;
}

std::string_view textfile::ahead(std::size_t most) {
  while (end_ - pos_ < most && readmore()) continue;
  return {reinterpret_cast<const char*>(buffer_.get() + pos_), std::min(most, end_ - pos_)};
}

textfile::wholebytes textfile::readrest(std::size_t most) {
  // One byte more than the channel says is left sees the end without
  // growing the storage; one byte more than `most` is a file too long.
  const std::size_t cap = most + 1;
  // With nothing held, a hint of 1000 and a large `most`, room is 1001: one read takes the 1000
  // bytes and the next, with one byte of room, sees the end.
  std::size_t room = std::min(end_ - pos_ + channel_->sizehint() + 1, cap);
  // The buffer may already hold more than the cap; all of it is kept, and the loop then reads
  // nothing.
  wholebytes rest{std::make_unique_for_overwrite<char[]>(std::max(room, end_ - pos_)), end_ - pos_};
  std::memcpy(rest.bytes.get(), buffer_.get() + pos_, rest.size);
  pos_ = end_;
  while (!physicalend_ && rest.size < cap) {
    if (rest.size == room) {
      // Room always grows here, as size is below cap. A read with no room would return 0 and pass
      // for the physical end.
      room = std::min(2 * room + buffersize_, cap);
      auto larger = std::make_unique_for_overwrite<char[]>(room);
      std::memcpy(larger.get(), rest.bytes.get(), rest.size);
      rest.bytes = std::move(larger);
    }
    const long n = channel_->read(reinterpret_cast<unsigned char*>(rest.bytes.get() + rest.size),
                                  room - rest.size);
    if (n < 0) oserrorstop(static_cast<int>(-n), stopsite::readbytes);
    physicalend_ = n == 0;
    rest.size += static_cast<std::size_t>(n);
  }
  return rest;
}

bool textfile::endsearly() {
  // A Ctrl-Z that is the last byte gives false; a second byte must be fetched to tell.
  if (peek() != ctrlz) return false;
  while (end_ - pos_ < 2 && readmore()) continue;
  return end_ - pos_ >= 2;
}

std::size_t textfile::readline(std::span<unsigned char> dest) {
  std::size_t kept = 0;
  scanline([&](const unsigned char* p, std::size_t n, const byteclasses&) {
    const std::size_t take = std::min(n, dest.size() - kept);
    // An empty dest, as skipline passes, may have a null pointer, which memcpy must not get even
    // for no bytes.
    if (take > 0) std::memcpy(dest.data() + kept, p, take);
    kept += take;
  });
  return kept;
}

int textfile::skipblanks() {
  int next;
  while ((next = peek()) >= 0 && next != ctrlz && next <= 0x20) {
    // Line ends go through consumelineend so that CR LF counts as one line.
    if (next == cr || next == lf) {
      consumelineend();
    } else {
      ++pos_;
    }
  }
  // A message about the token that follows then names the line it stands on, not the last one
  // read.
  lastline_ = nextline_;
  return next;
}

// At the physical end skipblanks gives -1, which equals no byte value.
bool textfile::skipblanksbefore(unsigned char b) { return skipblanks() == b; }

std::int32_t textfile::readinteger() {
  skipblanks();
  int b;
  char token[maxtoken];
  std::size_t n = 0;
  // The end (-1) and Ctrl-Z (0x1A) are both at or below 0x20, so this test stops at them as well
  // as at blanks.
  while (n < maxtoken && (b = peek()) > 0x20) {
    token[n++] = static_cast<char>(b);
    ++pos_;
  }
  if (n == 0) return 0;
  const std::optional<std::int32_t> value = parseinteger({token, n});
  if (!value)
    stop(badnumber, stopsite::readnumber,
         {.name = shownname(), .line = lastline_, .text = "is not a number", .quote = {token, n}});
  return *value;
}

void textfile::put(const unsigned char* p, std::size_t n) {
  while (n > 0 && result_ == 0) {
    // A buffer filled exactly is flushed only when another byte comes. If that flush fails,
    // result_ ends the loop and the remaining bytes are dropped.
    if (pos_ == buffersize_) {
      flushbuffer();
      continue;
    }
    const std::size_t take = std::min(n, buffersize_ - pos_);
    std::memcpy(buffer_.get() + pos_, p, take);
    pos_ += take;
    p += take;
    n -= take;
  }
}

char* textfile::makeroom(std::size_t n) {
  flushbuffer();
  if (n > buffersize_) {
    // The flush has left pos_ at 0, so nothing needs copying. Room is given even after a failed
    // write, and wrote() then keeps none of it.
    buffer_ = std::make_unique_for_overwrite<unsigned char[]>(n);
    buffersize_ = n;
  }
  return reinterpret_cast<char*>(buffer_.get() + pos_);
}

void textfile::flushbuffer() {
  std::size_t done = 0;
  // A channel may take fewer bytes than offered, so the rest is offered again; after an earlier
  // failure nothing more is sent.
  while (done < pos_ && result_ == 0) {
    const long n = channel_->write(buffer_.get() + done, pos_ - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else {
      // A write that takes no bytes is treated as a full disk, which also keeps this loop from
      // running forever.
      resulterr_ = n == 0 ? ENOSPC : static_cast<int>(-n);
      result_ = oserror(resulterr_, name_);
    }
  }
  // Emptied after a failure too, so that later items still find room.
  pos_ = 0;
}

stopreason textfile::writereason() const {
  return {.name = shownname(), .text = std::strerror(resulterr_)};
}

void textfile::writetext(std::string_view s) {
  put(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

void textfile::writebyte(unsigned char b) { put(&b, 1); }

void textfile::writelineend() {
  static constexpr unsigned char crlf[] = {cr, lf};
  put(crlf, sizeof crlf);
}

void textfile::failwrite() const { stop(result_, stopsite::endstatement, writereason()); }

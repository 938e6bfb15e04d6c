// Text files as DOS, Windows, Linux and macOS write them: CR LF, a lone CR
// and a lone LF each end a line, so a file that mixes them still reads as
// lines, and nothing is read ahead. A Ctrl-Z, or the physical end, ends the
// text: nothing after the first Ctrl-Z is ever read.
// Written lines end with CR LF. An empty name means standard input for
// reading and standard output for writing.
//
// Every operation tests its own result: a failure ends the process through
// stop() with the operating system's code mapped as in oserror(), 101 for a
// full disk and 106 for a bad number. Writes are buffered; a write statement
// (items followed by endwrite) is tested once, at its end, and once an item
// failed the rest of the statement writes nothing. A disk file's output goes to
// the system when the buffer fills and at close, a character device's also at
// every endwrite. At a stop, output still in the buffer is not written, and a
// file being replaced is left as it was.
#ifndef FOUNDATION_TEXTFILE_H_
#define FOUNDATION_TEXTFILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/bytechannel.h"
#include "foundation/byteclass.h"
#include "foundation/fileid.h"
#include "foundation/replacement.h"
#include "foundation/runerror.h"
#include "foundation/textstring.h"

inline constexpr unsigned char cr = 0x0D;
inline constexpr unsigned char lf = 0x0A;
inline constexpr unsigned char ctrlz = 0x1A;

// What messages call the standard streams a text file is bound to by the
// empty name.
inline constexpr std::string_view standardinput = "standard input";
inline constexpr std::string_view standardoutput = "standard output";

// Longest number token that read-integer collects.
inline constexpr std::size_t maxtoken = 32;

// The stop code for the operating-system error `err` met while using the file
// called `name`: 2 no such file (3 when its directory is missing), 3 bad path,
// 4 too many open files, 5 access denied, 101 disk full (also a file grown
// past its size limit), 150 read-only file system, 162 for anything else.
int oserror(int err, const std::string& name);

class textfile {
 public:
  // Reads and writes go 64 KB at a time: a document of megabytes costs the
  // system dozens of calls rather than hundreds.
  static constexpr std::size_t defaultbuffer = 65536;

  explicit textfile(std::size_t buffersize = defaultbuffer);
  // Releases a descriptor still open, without writing buffered output.
  ~textfile();
  textfile(const textfile&) = delete;
  textfile& operator=(const textfile&) = delete;

  // Binds the file to `name`, used whole. Cannot fail. `missing`, when given,
  // is the reason a stop tells when the file does not exist, with status 2
  // even when its folder is missing too.
  void assign(std::string name, std::string_view missing = {});
  // Opens the bound file for reading. A directory stops with 5.
  void reset();
  // Opens the bound file for writing: a new file beside it that replaces it
  // at close, or where that cannot be (foundation/replacement.h) the file
  // itself, created or truncated.
  void rewrite();
  // As reset and rewrite, over `channel` instead of the bound name's file.
  void reset(bytechannel& channel);
  void rewrite(bytechannel& channel);
  // Writes out buffered output and releases the file, then puts a new file
  // in place of the one it replaces; standard input and output stay open.
  void close();

  // The name as bound: empty for a standard stream.
  const std::string& name() const { return name_; }
  // Which file reset() opened; type 0 over a channel of the caller's.
  const fileid& id() const { return id_; }
  // The name as messages show it: standardinput or standardoutput for the
  // empty name.
  std::string_view shownname() const;
  // The number of the line last read by readline (1 for the first), or of
  // the line the next byte is on before any.
  long line() const { return lastline_; }
  // The number of the line the next byte is on.
  long nextline() const { return nextline_; }

  // Skips the bytes EF BB BF (a UTF-8 byte-order mark) when the text starts
  // with them. Call before reading anything.
  void skipbom();
  // True when the next bytes are `prefix`. Call before reading anything.
  bool startswith(std::string_view prefix);
  // The next bytes, up to `most` of them (fewer at the end), left unread:
  // valid until the next read. Call before reading anything.
  std::string_view ahead(std::size_t most);
  // Every byte from here to the physical end, Ctrl-Z and line ends
  // included, for a file that is not a text: read straight into storage
  // as large as the channel says is left, never filled beforehand. Reads no
  // more than `most` bytes and one: more than `most` means there are more.
  struct wholebytes {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::string_view view() const { return {bytes.get(), size}; }
  };
  wholebytes readrest(std::size_t most);

  // True when the next byte is Ctrl-Z or there is none.
  bool eof();
  // True at a Ctrl-Z that more bytes follow: the text ended early.
  bool endsearly();
  // True at eof() or when the next byte ends a line (a CR or an LF).
  bool eoln();
  // Collects the bytes up to the next line end, Ctrl-Z or end, keeping at
  // most dest.size() of them, skips the rest of the line and consumes the
  // line end (a CR and an LF directly after it, or a lone LF). Never
  // consumes a Ctrl-Z. Returns the number of bytes kept.
  std::size_t readline(std::span<unsigned char> dest);
  template <std::size_t N>
  void readline(textstring<N>& s) {
    s.len = static_cast<std::uint8_t>(readline(std::span<unsigned char>(s.data)));
  }
  // As readline, handing the bytes of the line to piece(std::string_view,
  // byteclasses) as they lie in the buffer, in order, none empty, with the
  // kinds of byte each holds, so that no line is held whole. A template: it
  // runs for every line, and a std::function holding what a caller captures
  // would be made, and allocated, each time.
  template <class Piece>
  void readpieces(Piece&& piece) {
    scanline([&](const unsigned char* p, std::size_t n, const byteclasses& classes) {
      if (n > 0) piece(std::string_view(reinterpret_cast<const char*>(p), n), classes);
    });
  }
  // Skips to and consumes the next line end.
  void skipline() { readline(std::span<unsigned char>()); }
  // Skips bytes of 0x20 and below (crossing line ends, stopping at Ctrl-Z);
  // true when the next byte is then `b`.
  bool skipblanksbefore(unsigned char b);
  // Skips as skipblanksbefore does, then reads a token of up to 32 bytes above 0x20: optional sign,
  // then decimal digits within 32-bit signed range or "$" and hex digits within 32 bits (two's
  // complement). No token gives 0; any other token stops with 106. The bytes after the token stay
  // unread.
  std::int32_t readinteger();

  // Items of a write statement.
  void writetext(std::string_view s);
  void writebyte(unsigned char b);
  void writelineend();
  // An item written in place: room for up to n bytes in the buffer, of
  // which wrote(k) then keeps the first k.
  char* writeroom(std::size_t n) {
    return n <= buffersize_ - pos_ ? reinterpret_cast<char*>(buffer_.get() + pos_) : makeroom(n);
  }
  void wrote(std::size_t k) {
    if (result_ == 0) pos_ += k;
  }
  // Ends a write statement: passes output on to a character device, then
  // tests the statement's result.
  void endwrite() {
    if (channel_->chardevice()) flushbuffer();
    if (result_ != 0) failwrite();
  }

 private:
  // The channel over a file descriptor of the bound name.
  class fdchannel final : public bytechannel {
   public:
    long read(unsigned char* p, std::size_t n) override;
    long write(const unsigned char* p, std::size_t n) override;
    bool chardevice() const override { return chardevice_; }
    std::size_t sizehint() const override;
    int fd = -1;
    bool chardevice_ = false;
  };
  enum class state { closed, input, output };

  bool isstandard() const { return name_.empty(); }
  [[noreturn]] void oserrorstop(int err, stopsite where) const;
  stopreason writereason() const;
  bool ownsdescriptor() const { return channel_ == &fdc_ && !isstandard(); }
  void open(bytechannel& channel, state m);
  // Next byte without consuming it, or -1 at the physical end.
  int peek();
  // Skips bytes of 0x20 and below, crossing line ends, and gives the next.
  int skipblanks();
  bool fill();
  // Reads more bytes after those held, growing the buffer when it is full;
  // false at the physical end.
  bool readmore();
  // Consumes a line end at the next byte, if there is one.
  void consumelineend();
  // Calls keep(bytes, count, classes) on the pieces of the next line, as they
  // lie in the buffer, then consumes the line end.
  template <class Keep>
  void scanline(Keep&& keep);
  void put(const unsigned char* p, std::size_t n);
  void flushbuffer();
  // writeroom when the buffer has not n bytes left: flushes it, and grows it
  // to n bytes if it is smaller.
  char* makeroom(std::size_t n);
  [[noreturn]] void failwrite() const;

  std::string name_;
  std::string_view missing_;
  fileid id_;
  state state_ = state::closed;
  fdchannel fdc_;
  replacement replacement_;
  bytechannel* channel_ = nullptr;
  // Not set when made: every byte is read into or written before it is used.
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t buffersize_;
  std::size_t pos_ = 0;  // input: next byte; output: bytes held
  std::size_t end_ = 0;  // input: bytes in the buffer
  bool physicalend_ = false;
  int result_ = 0;     // first failure of the current write statement
  int resulterr_ = 0;  // its errno, for the reason
  long nextline_ = 1;  // the line the next byte is on
  long lastline_ = 1;  // the line last read
};

// Inline, as they run for every line: a refill only at the buffer's end.
inline int textfile::peek() {
  if (pos_ == end_ && !fill()) return -1;
  return buffer_[pos_];
}

inline bool textfile::eof() {
  const int b = peek();
  return b < 0 || b == ctrlz;
}

inline bool textfile::eoln() {
  const int b = peek();
  return b < 0 || b == ctrlz || b == cr || b == lf;
}

inline void textfile::consumelineend() {
  const int b = peek();
  if (b != cr && b != lf) return;
  ++pos_;
  ++nextline_;
  if (b == cr && peek() == lf) ++pos_;
}

template <class Keep>
inline void textfile::scanline(Keep&& keep) {
  const long line = nextline_;
  // Scan whole buffer loads at a time; a line may span refills.
  while (pos_ < end_ || fill()) {
    const unsigned char* first = buffer_.get() + pos_;
    const unsigned char* last = buffer_.get() + end_;
    // The line ends at the first LF, CR or Ctrl-Z, found in the pass that
    // tells what the line holds.
    const auto [n, classes] = classifyupto(std::string_view(reinterpret_cast<const char*>(first),
                                                            static_cast<std::size_t>(last - first)),
                                           lf, cr, ctrlz);
    keep(first, n, classes);
    pos_ += n;
    if (first + n != last) break;
  }
  consumelineend();
  lastline_ = line;
}

#endif  // FOUNDATION_TEXTFILE_H_

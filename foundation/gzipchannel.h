// The text a gzip file holds (RFC 1952), inflated as it is read, with
// bounded memory: one input buffer and zlib's window, never the whole file.
// Members that follow one another read as one text, as zcat reads them.
#ifndef FOUNDATION_GZIPCHANNEL_H_
#define FOUNDATION_GZIPCHANNEL_H_

#include <zlib.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/bytechannel.h"

// The two bytes every gzip member begins with.
inline constexpr std::string_view gzipmagic = "\x1F\x8B";

class gzipchannel final : public bytechannel {
 public:
  // Inflates `held` (bytes already read from `compressed`), then the rest
  // of `compressed`. `shown` names the file in a stop.
  gzipchannel(bytechannel& compressed, std::string_view held, std::string shown);
  ~gzipchannel() override;
  gzipchannel(const gzipchannel&) = delete;
  gzipchannel& operator=(const gzipchannel&) = delete;

  // As bytechannel::read. A stream that is corrupt, cut short or followed
  // by bytes that are not another member stops with 162; a read failure of
  // `compressed` is returned as it came.
  long read(unsigned char* p, std::size_t n) override;
  long write(const unsigned char*, std::size_t) override { return -EBADF; }

 private:
  // Stops with 162 for the reason `why`.
  [[noreturn]] void broken(const std::string& why) const;

  bytechannel& compressed_;
  std::string shown_;
  z_stream z_{};
  std::unique_ptr<unsigned char[]> in_;
  std::size_t insize_;
  bool inputend_ = false;
  // True between members: the stream ended and no byte of a next one is in.
  bool between_ = false;
};

#endif  // FOUNDATION_GZIPCHANNEL_H_

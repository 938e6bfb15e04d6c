/*
 * Inflates gzip data on demand: read() refills the input buffer from the underlying channel when
 * it is used up, and runs inflate until some output exists. inputend_ and between_ together tell a
 * proper end, which lies between members, from a file cut short.
 */
#include "foundation/gzipchannel.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "foundation/process.h"
#include "foundation/runerror.h"

namespace {

// Compressed bytes are read 64 KB at a time, as a text file reads.
constexpr std::size_t inputbuffer = 65536;

}  // namespace

// `held` is copied, into a buffer made larger than 64 KB if it needs it; `compressed` is only
// referred to and must outlive the channel.
gzipchannel::gzipchannel(bytechannel& compressed, std::string_view held, std::string shown)
    : compressed_(compressed),
      shown_(std::move(shown)),
      in_(std::make_unique_for_overwrite<unsigned char[]>(std::max(inputbuffer, held.size()))),
      insize_(std::max(inputbuffer, held.size())) {
  std::memcpy(in_.get(), held.data(), held.size());
  z_.next_in = in_.get();
  z_.avail_in = static_cast<uInt>(held.size());
  // 16 + MAX_WBITS: a gzip wrapper only, with any window size.
  if (inflateInit2(&z_, 16 + MAX_WBITS) != Z_OK) outofmemorystop();
}

gzipchannel::~gzipchannel() { inflateEnd(&z_); }

long gzipchannel::read(unsigned char* p, std::size_t n) {
  const auto room = static_cast<uInt>(std::min<std::size_t>(n, UINT_MAX));
  z_.next_out = p;
  z_.avail_out = room;
  // Until a byte comes out: a member's header or trailer gives none.
  while (z_.avail_out == room && room > 0) {
    if (z_.avail_in == 0 && !inputend_) {
      const long got = compressed_.read(in_.get(), insize_);
      if (got < 0) return got;
      inputend_ = got == 0;
      z_.next_in = in_.get();
      z_.avail_in = static_cast<uInt>(got);
      continue;
    }
    if (between_) {
      if (z_.avail_in == 0) return 0;
      // Only the first magic byte is compared, as the second may not be read yet; inflate checks
      // the rest of the header.
      if (*z_.next_in != static_cast<unsigned char>(gzipmagic[0]))
        broken("its gzip data are followed by bytes that are not gzip data");
      inflateReset(&z_);
      between_ = false;
    }
    // An empty input stops here too, as between_ is false at first.
    if (z_.avail_in == 0) broken("its gzip data end too soon: the file is cut short");
    switch (inflate(&z_, Z_NO_FLUSH)) {
      case Z_OK:
      // No progress was possible with the bytes at hand, which is no error: the next turn brings
      // more input.
      case Z_BUF_ERROR:
        break;
      case Z_STREAM_END:
        between_ = true;
        break;
      case Z_MEM_ERROR:
        outofmemorystop();
      default:
        broken(std::string("its gzip data are corrupt (") + (z_.msg ? z_.msg : "bad stream") + ")");
    }
  }
  return static_cast<long>(room - z_.avail_out);
}

void gzipchannel::broken(const std::string& why) const {
  stop(generalfailure, stopsite::brokengzip, {.name = shown_, .text = why});
}

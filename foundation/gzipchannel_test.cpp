/*
 * Checks that a gzip source is inflated into the right lines, that damaged data ends in one
 * particular stop, and that the text name of an inflated file loses its suffix. The compressed
 * input is built in memory with zlib, and joining two results gives a source of several members.
 * The two content tests share one reading path with a fixed order: reset on the channel, a look at
 * the magic, inflate, then readline until eof. The name test drives a textfile directly.
 */
#include "foundation/gzipchannel.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "foundation/textfile.h"
#include "testing/memchannel.h"
#include "testing/stoptrap.h"

namespace {

// `text` as one gzip member.
std::string gzipped(std::string_view text) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // wrapper.
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // The single Z_FINISH call below has to end the stream, so the buffer is sized for the worst
  // case first and cut to total_out afterwards.
  std::string out(deflateBound(&z, text.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The lines of the text that `bytes` hold, read as the run reads a source:
// the magic looked at, then inflated.
std::vector<std::string> readlines(const std::string& bytes, std::size_t chunk,
                                   std::size_t buffer) {
  memchannel source(bytes);
  source.chunk = chunk;
  textfile f(buffer);
  f.reset(source);
  EXPECT_TRUE(f.startswith(gzipmagic));
  f.inflate();
  std::vector<std::string> lines;
  std::vector<unsigned char> line(255);
  while (!f.eof()) {
    // The buffer is reused for each line; only its first n bytes belong to the current one.
    const std::size_t n = f.readline(line);
    lines.emplace_back(line.begin(), line.begin() + static_cast<long>(n));
  }
  return lines;
}

TEST(GzipchannelTest, ReadsTheText) {
  // Many lines: more than one read of compressed bytes and of text.
  std::string many;
  std::vector<std::string> manylines;
  for (int k = 0; k < 20000; ++k) {
    manylines.push_back("line " + std::to_string(k * 7919 % 10007));
    many += manylines.back() + "\r\n";
  }
  struct row {
    const char* label;
    std::string bytes;
    std::size_t chunk;
    std::size_t buffer;
    std::vector<std::string> lines;
  } rows[] = {
      {"one member", gzipped("[A]\r\nab\r\n"), 1 << 16, 64, {"[A]", "ab"}},
      {"members read as one text",
       gzipped("[A]\nfir") + gzipped("st\nsecond\n"),
       1 << 16,
       64,
       {"[A]", "first", "second"}},
      {"an empty member", gzipped("a\n") + gzipped("") + gzipped("b\n"), 1 << 16, 64, {"a", "b"}},
      {"a byte a read", gzipped("ab\r\ncd") + gzipped("ef"), 1, 3, {"ab", "cdef"}},
      {"ctrl-z ends the text",
       gzipped("ab\n\x1A"
               "cd\n"),
       1 << 16,
       64,
       {"ab"}},
      {"many reads", gzipped(many), 4096, 4096, manylines},
  };
  for (const row& r : rows) EXPECT_EQ(readlines(r.bytes, r.chunk, r.buffer), r.lines) << r.label;
}

TEST(GzipchannelTest, BrokenDataStop162) {
  const std::string good = gzipped("[A]\nsome text to read\n");
  std::string corrupt = good;
  // A gzip trailer is 8 bytes, the CRC and then the length, 4 each, so the sixth byte from the end
  // is the third of the CRC.
  corrupt[corrupt.size() - 6] ^= 0x55;  // the CRC
  struct row {
    const char* label;
    std::string bytes;
  } rows[] = {
      {"the magic alone", std::string(gzipmagic)},
      {"cut in the data", good.substr(0, good.size() / 2)},
      {"cut in the trailer", good.substr(0, good.size() - 1)},
      {"a wrong check", corrupt},
      {"bytes after the member", good + "junk"},
      {"a member's magic cut", good + "\x1F"},
  };
  for (const row& r : rows) {
    const std::optional<stopped> s = stopof([&] { readlines(r.bytes, 1 << 16, 64); });
    // Fatal, unlike the other checks, because the next lines dereference s.
    ASSERT_TRUE(s) << r.label;
    EXPECT_EQ(s->code, generalfailure) << r.label;
    EXPECT_EQ(s->where, stopsite::brokengzip) << r.label;
  }
}

TEST(GzipchannelTest, TextNameDropsGz) {
  struct row {
    const char* name;
    bool inflated;
    const char* textname;
  } rows[] = {
      {"README.md.gz", true, "README.md"},
      {"docs/NEWS.gz", true, "docs/NEWS"},
      {"NEWS", true, "NEWS"},
      {"notes.gz", false, "notes.gz"},
  };
  // Each row reads the same compressed bytes, so only the name and the call to inflate decide the
  // result.
  for (const row& r : rows) {
    memchannel source(gzipped("x"));
    textfile f;
    f.assign(r.name);
    f.reset(source);
    if (r.inflated) f.inflate();
    EXPECT_EQ(f.textname(), r.textname) << r.name;
  }
}

}  // namespace

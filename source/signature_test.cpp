/*
 * Builds the first bytes of various files in memory and compares the full message notatextreason
 * gives, or the empty string where the bytes may be a text. The rows follow its order: signatures
 * first, then 2- and 4-byte encodings, then a count of NULs before the first Ctrl-Z.
 */
#include "source/signature.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Printable text of n bytes, lines of 40.
std::string text(std::size_t n) {
  std::string t;
  while (t.size() < n) t += t.size() % 41 == 40 ? '\n' : 'a';
  return t;
}

// ASCII in 2- or 4-byte units, low byte first or last.
std::string wide(std::string_view s, std::size_t unit, bool lowfirst) {
  std::string w;
  for (const char c : s) {
    std::string u(unit, '\0');
    // The other bytes of the unit stay NUL, which is the pattern the encoding is judged by: "H" in
    // 2 bytes, low first, is "H" and a NUL.
    u[lowfirst ? 0 : unit - 1] = c;
    w += u;
  }
  return w;
}

TEST(Signature, TellsWhatAFileLooksLike) {
  struct row {
    const char* label;
    std::string head;
    std::string reason;  // empty: read as a text
  };
  // The tar signature is looked for at byte 257 alone, so the filler must be exactly that long.
  const std::string tar = text(257) + "ustar";
  // Literals with a NUL inside need the s suffix, or the string would end at the first one. The
  // UTF-32 mark begins with the two bytes of the UTF-16 one, so it has to be tested first. In the
  // "nuls" row the NULs at bytes 2, 4 and 5 fall on places 2, 0 and 1 of a 4-byte unit, which fits
  // no encoding. The NULs after Ctrl-Z fall on all four places, so they pass the encoding test too
  // and are then cut off.
  const row rows[] = {
      {"png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "looks like a PNG image, not a text"},
      {"pdf", "%PDF-1.7\n%\xE2\xE3\n", "looks like a PDF document, not a text"},
      {"bzip2", "BZh91AY&SY\x12", "looks like a bzip2 archive, not a text"},
      {"bzip2 letters alone are a text", "BZh9 is a word", ""},
      {"xz",
       "\xFD"
       "7zXZ\0\0"s,
       "looks like an xz archive, not a text"},
      {"zip", "PK\x03\x04\x14\0"s, "looks like a zip archive, not a text"},
      {"tar", tar, "looks like a tar archive, not a text"},
      {"gzip inside", "\x1F\x8B\x08\0"s, "looks like gzip data, not a text"},
      {"utf-16 with its mark", "\xFF\xFE" + wide("Intro", 2, true),
       "looks like a UTF-16 text, which calclist does not read: convert it to UTF-8 first "
       "(iconv -f UTF-16 -t UTF-8)"},
      {"utf-16 big-endian mark", "\xFE\xFF" + wide("Intro", 2, false),
       "looks like a UTF-16 text, which calclist does not read: convert it to UTF-8 first "
       "(iconv -f UTF-16 -t UTF-8)"},
      {"utf-16le without a mark", wide("[Intro]\r\nHello", 2, true),
       "looks like a UTF-16 text, which calclist does not read: convert it to UTF-8 first "
       "(iconv -f UTF-16LE -t UTF-8)"},
      {"utf-16be without a mark", wide("[Intro]\r\nHello", 2, false),
       "looks like a UTF-16 text, which calclist does not read: convert it to UTF-8 first "
       "(iconv -f UTF-16BE -t UTF-8)"},
      {"utf-32le mark before utf-16le", "\xFF\xFE\0\0"s + wide("Hi", 4, true),
       "looks like a UTF-32 text, which calclist does not read: convert it to UTF-8 first "
       "(iconv -f UTF-32 -t UTF-8)"},
      {"utf-32le without a mark", wide("[Intro]", 4, true),
       "looks like a UTF-32 text, which calclist does not read: convert it to UTF-8 first "
       "(iconv -f UTF-32LE -t UTF-8)"},
      {"nuls", "ab\0\x01\0\0\x07xyz"s,
       "looks like binary data, not a text: it holds NUL bytes that no text encoding explains "
       "(the first is byte 2)"},
      {"one nul is a text's", "[Intro]\nab\0cd\n"s, ""},
      {"a lone nul byte", "\0"s, ""},
      {"nuls after ctrl-z are not read", "text\r\n\x1A\0\0\0\0"s, ""},
      {"nuls past the first block", text(signatureblock) + "\0\0"s, ""},
      {"plain text", text(100), ""},
      {"empty", "", ""},
  };
  for (const row& r : rows) EXPECT_EQ(notatextreason(r.head), r.reason) << r.label;
}

}  // namespace

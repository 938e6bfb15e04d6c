#include "list/listwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/warnings.h"
#include "list/layout.h"
#include "list/listsize.h"
#include "testing/documents.h"
#include "testing/listdecoder.h"
#include "testing/memchannel.h"

namespace {

// What the calculator holds for a text sent in each form.
TEST(ListwriterTest, Held) {
  struct row {
    const char* label;
    std::string text;
    std::string transfer;
  } rows[] = {
      {"plain", "abc", "abc"},
      {"quote mended", "a\"b", "a''b"},
      {"backslash pair", "\\\\u", "\\u"},
      {"two-character code", "x\\->y", "x\x8Dy"},
      {"three digits", "\\065\\255", "A\xFF"},
      {"over 255", "\\999", "\\999"},
      {"no code", "C:\\new\\temp", "C:\\new\\temp"},
      {"backslash at the end", "a\\", "a\\"},
      {"\\034 would end the string: held as written", "x\\034y", "x\\034y"},
      {"codes read left to right", "\\1034", "g4"},
      {"a pair before 034", "\\\\034", "\\034"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(calculatortext(r.text, listform::transfer), r.transfer) << r.label;
    EXPECT_EQ(calculatortext(r.text, listform::escaped), mended(r.text)) << r.label;
    EXPECT_EQ(calculatortext(r.text, listform::binary), r.text) << r.label;
  }
}

std::string written(const stringlist& list, listform form) {
  memchannel sink;
  textfile outf;
  outf.rewrite(sink);
  writelist(outf, list, form);
  outf.close();
  return sink.output;
}

// A list of `texts`, which outlive it.
keptlist listof(const std::vector<std::string>& texts) {
  keptlist list;
  for (const std::string& t : texts) list.strings.push_back({t, 0});
  return list;
}

TEST(ListwriterTest, BinaryObject) {
  const std::vector<std::string> texts = {"AB", ""};
  EXPECT_EQ(
      written(listof(texts), listform::binary),
      std::string("HPHP48-R\x74\x2A\xC0\xA2\x02\x09\x00\x10\x24\xC4\xA2\x02\x05\x00\xB0\x12\x03",
                  25));
}

// Backslashes doubled, codes of 128 and above as the calculator's own codes,
// quotes mended: 7-bit ASCII.
TEST(ListwriterTest, EscapedForm) {
  const std::vector<std::string> texts = {"a\\b", "\x8D\x87\xE9\xFF\x86", "say \"x\"", "\\034"};
  EXPECT_EQ(
      written(listof(texts), listform::escaped),
      std::string(transferheader) +
          "\n{ \"a\\\\b\"\r\n\"\\->\\pi\\233\\255\\|>\"\r\n\"say ''x''\"\r\n\"\\\\034\"\r\n}\r\n");
}

// Documents of every byte value read back, from each form, as the strings
// the calculator holds: the binary form every byte, the escaped form after
// its translation the text with its quotes mended and CR LF as LF. Each list
// is laid out for the form it is written in, as a run does; a third of the
// lines hold no quote, a third neither a quote nor a backslash.
TEST(ListwriterTest, FormsHoldTheSameStrings) {
  std::mt19937 random(18);
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<section> sections(1 + random() % 3);
    for (section& s : sections) {
      s.name = "n" + std::to_string(random() % 10);
      for (unsigned l = random() % 15; l > 0; --l) {
        std::string line;
        // Quotes and backslashes, backslashes only, or neither.
        const unsigned from = random() % 3;
        for (unsigned k = 1 + random() % 40; k > 0; --k) {
          const unsigned r = from + random() % (7 - from);
          if (r == 3 || (r == 1 && random() % 4 == 0)) {
            // A CR LF; a backslash code that would end the string.
            line += r == 3 ? "\r\n" : "\\034";
            continue;
          }
          line += r == 0   ? '"'
                  : r == 1 ? '\\'
                  : r == 2 ? static_cast<char>('0' + random() % 4)
                           : static_cast<char>(random() % 256);
        }
        s.lines.push_back(line);
      }
    }
    const tdocument doc = makedoc(sections);
    const laidlist list = buildlist(doc, 0, listform::binary);
    std::vector<std::string> raw, mendedtexts, lfs;
    list.walk([&](std::span<const liststring> block) {
      for (const liststring& s : block) raw.emplace_back(s.text);
    });
    for (const std::string& s : raw) {
      mendedtexts.push_back(mended(s));
      std::string lf = mendedtexts.back();
      for (std::size_t at = 0; (at = lf.find("\r\n", at)) != std::string::npos; ++at)
        lf.erase(at, 1);
      lfs.push_back(lf);
    }
    const auto laidout = [&](listform form) { return written(buildlist(doc, 0, form), form); };
    const std::optional<decodedlist> binary = decodelist(laidout(listform::binary));
    const std::optional<decodedlist> escaped = decodelist(laidout(listform::escaped));
    ASSERT_TRUE(binary && escaped) << trial;
    EXPECT_EQ(binary->held, raw) << trial;
    EXPECT_EQ(escaped->held, lfs) << trial;
    // The transfer form read back by the tests' own translation: what the
    // program says the calculator holds.
    std::vector<std::string> transferred;
    for (const std::string& s : raw) transferred.push_back(calculatortext(s, listform::transfer));
    const std::optional<decodedlist> transfer = decodelist(laidout(listform::transfer));
    ASSERT_TRUE(transfer) << trial;
    const std::vector<std::string>& received = transfer->held;
    EXPECT_EQ(received, transferred) << trial;
    // Each form differs from the text, quotes mended, only where a warning
    // says so.
    const auto warned = [&](listform form) {
      warnings().take();
      buildlist(doc, 0, form);
      const std::vector<std::string> told = warnings().take();
      return std::any_of(told.begin(), told.end(), [](const std::string& w) {
        return w.find("the calculator turns") != std::string::npos;
      });
    };
    EXPECT_EQ(warned(listform::transfer), received != mendedtexts) << trial;
    EXPECT_EQ(warned(listform::escaped), escaped->held != mendedtexts) << trial;
    const std::string sevenbit = laidout(listform::escaped);
    EXPECT_TRUE(std::all_of(sevenbit.begin(), sevenbit.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x80;
    })) << trial;
  }
  warnings().take();
}

// Receiving a binary list takes its file's bytes; a list in either
// transfer form takes the transfer form's bytes and 9 a string, since the
// escaped form's codes are translated as they arrive.
TEST(ListwriterTest, MemoryNeededIsCountedFromTheFile) {
  const std::vector<std::string> texts = {"AB", "", "say \"hi\"", "x\\->y\233", "odd"};
  const keptlist list = listof(texts);
  const std::size_t transferbytes = written(list, listform::transfer).size();
  EXPECT_EQ(memoryneeded(list, listform::transfer), transferbytes + 9 * texts.size());
  EXPECT_EQ(memoryneeded(list, listform::escaped), transferbytes + 9 * texts.size());
  EXPECT_EQ(memoryneeded(list, listform::binary), written(list, listform::binary).size());
}

}  // namespace

#include "foundation/runerror.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(RunerrorTest, StopLine) {
  struct row {
    int code;
    unit where;
    std::uint_least32_t line;
    const char* text;
  } rows[] = {
      {2, unit::textfile, 0x2A, "Runtime error 002 at 0001:002A.\r\n"},
      {214, unit::tlist, 0xBEEF, "Runtime error 214 at 0002:BEEF.\r\n"},
      {203, unit::memory, 7, "Runtime error 203 at 0003:0007.\r\n"},
  };
  for (const row& r : rows) {
    const stoptext t = stopline(r.code, r.where, r.line);
    EXPECT_EQ(std::string(t.bytes.data(), t.size), r.text);
  }
}

TEST(RunerrorDeathTest, StopExitsWithCode) {
  EXPECT_EXIT(stop(106, unit::textfile), testing::ExitedWithCode(106), "");
}

TEST(RunerrorDeathTest, ExhaustedMemoryStopsWith203) {
#ifdef CALCLIST_SANITIZED
  GTEST_SKIP() << "the sanitizer's allocator reports the failure itself";
#endif
  EXPECT_EXIT(
      {
        installstops();
        volatile std::size_t huge = std::numeric_limits<std::size_t>::max() / 4;
        char* p = new char[huge];
        p[0] = 1;
      },
      testing::ExitedWithCode(203), "");
}

}  // namespace

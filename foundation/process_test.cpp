#include "foundation/process.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <new>

#include "foundation/runerror.h"

namespace {

TEST(ProcessDeathTest, ExhaustedMemoryStopsWith203) {
#ifdef CALCLIST_SANITIZED
  GTEST_SKIP() << "the sanitizer's allocator reports the failure itself";
#endif
  EXPECT_EXIT(
      {
        installstops();
        // ::operator new is a call no optimiser may drop, unlike an unused
        // new-expression.
        volatile std::size_t huge = std::numeric_limits<std::size_t>::max() / 4;
        void* p = ::operator new(huge);
        ::operator delete(p);
      },
      testing::ExitedWithCode(outofmemory), "^calclist: out of memory\n$");
}

}  // namespace

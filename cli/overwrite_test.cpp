/*
 * Calls refuseoverwrite with outputs that reach real files by several names, and checks whether it
 * stops, with which code and at which place. The source and the table are identified once, before
 * the rows, so a link can be recognised only by the file it leads to, not by its path.
 */
#include "cli/overwrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "testing/stoptrap.h"
#include "testing/testfiles.h"

namespace {

// Uses stat, which follows symbolic links, and fileidof, as refuseoverwrite does for the output,
// so both sides of the comparison are made alike.
fileid idof(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return fileidof(st);
}

// The output may be neither the source nor the table under any name;
// anything else, a missing file or a device, is written.
TEST(OverwriteTest, RefusesTheFilesARunReads) {
  const workdir dir({{"doc.txt", "[A]\r\n"}, {"cvt.lst", "->\r\n141\r\n"}, {"old.hp", "x"}});
  ASSERT_EQ(link((dir / "doc.txt").c_str(), (dir / "hard.txt").c_str()), 0);
  // The target is relative to the folder that holds the link, so it leads to the table whatever
  // the current directory is.
  ASSERT_EQ(symlink("cvt.lst", (dir / "soft.lst").c_str()), 0);
  const fileid source = idof(dir / "doc.txt");
  const fileid table = idof(dir / "cvt.lst");
  // Two rows differ only in how stat fails. "nodir/x.hp" gives ENOENT, which counts as a new file
  // and returns. In "old.hp/x" a plain file stands where a folder should be, which gives ENOTDIR,
  // so the output is refused as one that cannot be examined.
  struct row {
    const char* label;
    std::string output;
    // None means that the call must return; `where` is then not compared.
    std::optional<int> code;
    stopsite where;
  } rows[] = {
      {"a new file", dir / "new.hp", std::nullopt, {}},
      {"an old list", dir / "old.hp", std::nullopt, {}},
      {"a character device", "/dev/null", std::nullopt, {}},
      {"a missing directory, found when it is created", dir / "nodir/x.hp", std::nullopt, {}},
      {"the source", dir / "doc.txt", accessdenied, stopsite::outputissource},
      {"a hard link of the source", dir / "hard.txt", accessdenied, stopsite::outputissource},
      {"a link to the table", dir / "soft.lst", accessdenied, stopsite::outputistable},
      {"a path that cannot be examined", dir / "old.hp/x", pathnotfound, stopsite::examineoutput},
  };
  for (const row& r : rows) {
    const std::optional<stopped> s = stopof([&] { refuseoverwrite(r.output, source, table); });
    EXPECT_EQ(s.has_value(), r.code.has_value()) << r.label;
    // Both are tested because either may be empty after a failed check above, and an empty
    // optional must not be dereferenced.
    if (s && r.code) {
      EXPECT_EQ(s->code, *r.code) << r.label;
      EXPECT_EQ(s->where, r.where) << r.label;
    }
  }
  // The refused rows that named the source, directly and by its hard link, must have left its
  // bytes as they were.
  EXPECT_EQ(readfile(dir / "doc.txt"), "[A]\r\n");
}

}  // namespace

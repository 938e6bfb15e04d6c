#include "driver/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

options parse(std::vector<const char*> args) {
  args.insert(args.begin(), "calclist");
  return parseoptions(static_cast<int>(args.size()), args.data());
}

TEST(OptionsTest, Parses) {
  struct row {
    const char* label;
    std::vector<const char*> args;
    bool help, version, quiet;
    std::string table;
    std::vector<std::string> names;
    std::string error;
  } rows[] = {
      {"names only", {"a", "b"}, false, false, false, "", {"a", "b"}, ""},
      {"long forms",
       {"--help", "--version", "--quiet", "--table", "t.lst", "a"},
       true,
       true,
       true,
       "t.lst",
       {"a"},
       ""},
      {"short forms", {"-h", "-V", "-q", "-t", "t.lst"}, true, true, true, "t.lst", {}, ""},
      {"other dash words are names", {"-x", "-q"}, false, false, false, "", {"-x", "-q"}, ""},
      {"options only before names", {"a", "-q"}, false, false, false, "", {"a", "-q"}, ""},
      {"double dash ends options", {"--", "-q", "b"}, false, false, false, "", {"-q", "b"}, ""},
      {"dash is a name", {"-", "-"}, false, false, false, "", {"-", "-"}, ""},
      {"no prefix matching",
       {"--hel", "--quiet=1"},
       false,
       false,
       false,
       "",
       {"--hel", "--quiet=1"},
       ""},
      {"table without file", {"-t"}, false, false, false, "", {}, "option -t needs a file name"},
      {"table with empty file",
       {"--table", ""},
       false,
       false,
       false,
       "",
       {},
       "option --table needs a file name"},
  };
  for (const row& r : rows) {
    const options o = parse(r.args);
    EXPECT_FALSE(o.preview) << r.label;
    EXPECT_EQ(o.wrap, 0u) << r.label;
    EXPECT_EQ(o.help, r.help) << r.label;
    EXPECT_EQ(o.version, r.version) << r.label;
    EXPECT_EQ(o.quiet, r.quiet) << r.label;
    EXPECT_EQ(o.table, r.table) << r.label;
    EXPECT_EQ(o.names, r.names) << r.label;
    EXPECT_EQ(o.error, r.error) << r.label;
  }
}

TEST(OptionsTest, WrapAndPreview) {
  struct row {
    const char* label;
    std::vector<const char*> args;
    std::size_t wrap;
    bool preview;
    std::string error;
  } rows[] = {
      {"wrap", {"--wrap", "22", "a", "b"}, 22, false, ""},
      {"short wrap and preview", {"-w", "8", "-p", "a"}, 8, true, ""},
      {"widest", {"-w", "255"}, 255, false, ""},
      {"too narrow", {"-w", "7"}, 0, false, "option -w needs a width from 8 to 255"},
      {"too wide", {"--wrap", "256"}, 0, false, "option --wrap needs a width from 8 to 255"},
      {"not a number", {"-w", "22x"}, 0, false, "option -w needs a width from 8 to 255"},
      {"signed", {"-w", "+22"}, 0, false, "option -w needs a width from 8 to 255"},
      {"missing", {"-w"}, 0, false, "option -w needs a width from 8 to 255"},
      {"preview with an output",
       {"--preview", "a", "b"},
       0,
       true,
       "--preview shows the pages and writes no list: give no OUTPUTFILE"},
  };
  for (const row& r : rows) {
    const options o = parse(r.args);
    EXPECT_EQ(o.error, r.error) << r.label;
    if (!r.error.empty()) continue;
    EXPECT_EQ(o.wrap, r.wrap) << r.label;
    EXPECT_EQ(o.preview, r.preview) << r.label;
  }
}

}  // namespace

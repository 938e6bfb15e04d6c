/*
 * Runs argument lists through parseoptions and compares the options record it returns. Each table
 * test feeds its rows through one helper that adds the program name, then checks the fields in a
 * loop. A mistake on the command line comes back as text in the record, so good and bad lines
 * share a table, and an empty expected text means the line must be accepted. Once the text of a
 * refused line has matched, the loops skip the option values, so those columns of such rows are
 * placeholders.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Takes the list by value, so the row it came from keeps its own words and can still label a
// failure. No null pointer follows the last word, unlike in main's argv: the count alone marks the
// end.
options parse(std::vector<const char*> args) {
  // The insertion comes before size() and data() are read, because it adds one to the count and
  // may move the storage.
  args.insert(args.begin(), "calclist");
  return parseoptions(static_cast<int>(args.size()), args.data());
}

// In "-qt t.lst a" the q sets quiet, the t takes the next word as its value, and "a" is left as a
// name. With "--table=t.lst -tu.lst" the later value wins, giving u.lst. "--vers" fits only
// --version, while "--ver" fits --verbose as well and is refused, with both listed in the order of
// the option table.
TEST(OptionsTest, Parses) {
  struct row {
    const char* label;
    std::vector<const char*> args;
    bool help, version, quiet;
    // Empty stands for no table given; a table given as an empty word is a mistake, as the last
    // row shows.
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
      {"value joined", {"--table=t.lst", "-tu.lst"}, false, false, false, "u.lst", {}, ""},
      {"bundled", {"-qt", "t.lst", "a"}, false, false, true, "t.lst", {"a"}, ""},
      {"options after the names", {"a", "b", "-q"}, false, false, true, "", {"a", "b"}, ""},
      {"double dash ends options", {"--", "-q", "b"}, false, false, false, "", {"-q", "b"}, ""},
      {"dash and empty are names", {"-", ""}, false, false, false, "", {"-", ""}, ""},
      {"abbreviated", {"--qui", "--vers"}, false, true, true, "", {}, ""},
      {"ambiguous abbreviation",
       {"--ver"},
       false,
       false,
       false,
       "",
       {},
       "option '--ver' is ambiguous; possibilities: '--verbose' '--version'"},
      {"unknown long",
       {"a", "--bogus"},
       false,
       false,
       false,
       "",
       {"a"},
       "unrecognized option '--bogus'"},
      {"unknown short", {"-qx"}, false, false, true, "", {}, "invalid option -- 'x'"},
      {"no value allowed",
       {"--quiet=1"},
       false,
       false,
       false,
       "",
       {},
       "option '--quiet' doesn't allow an argument"},
      {"table without file",
       {"-t"},
       false,
       false,
       false,
       "",
       {},
       "option requires an argument -- 't'"},
      {"long table without file",
       {"a", "--table"},
       false,
       false,
       false,
       "",
       {"a"},
       "option '--table' requires an argument"},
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
    EXPECT_EQ(o.error, r.error) << r.label;
    // Compared before the skip below, so refused lines are held to it too: in "a --bogus" the name
    // before the mistake is still in the list.
    EXPECT_EQ(o.names, r.names) << r.label;
    // The row for "-qx" expects quiet to be true, but its error ends the checks here, so that
    // value is not compared.
    if (!r.error.empty()) continue;
    // No accepted row asks for a preview or a width, so these two must keep their defaults.
    EXPECT_FALSE(o.preview) << r.label;
    EXPECT_EQ(o.wrap, 0u) << r.label;
    EXPECT_EQ(o.help, r.help) << r.label;
    EXPECT_EQ(o.version, r.version) << r.label;
    EXPECT_EQ(o.quiet, r.quiet) << r.label;
    EXPECT_EQ(o.table, r.table) << r.label;
  }
}

// POSIXLY_CORRECT would stop getopt at the first name; it changes nothing.
TEST(OptionsTest, NoEnvironmentChangesTheParsing) {
  // The last argument makes setenv replace a value that is already there, so the test does not
  // depend on the shell that runs it.
  setenv("POSIXLY_CORRECT", "1", 1);
  const options o = parse({"a", "-q", "b"});
  // Removed before the checks, so that the variable does not reach later tests in the same
  // process.
  unsetenv("POSIXLY_CORRECT");
  // The "-q" stands after the name "a"; had parsing stopped there, quiet would be false and "-q"
  // would be among the names.
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.names, (std::vector<std::string>{"a", "b"}));
}

// The limits are tried from both sides: 8 and 255 are accepted, 7 and 256 refused. A number must
// be digits alone, so "22x" and "+22" fail like an empty value. --reflow by itself brings the
// small width, but "-r -w 33" gives 33. In "-qpw 17 a" the w ends the bundle and takes 17 from the
// next word.
TEST(OptionsTest, WrapAndPreview) {
  struct row {
    const char* label;
    std::vector<const char*> args;
    // Refused rows put 0 here, which the loop does not compare.
    wrapwidth wrap;
    bool preview;
    std::string error;
  } rows[] = {
      {"wrap", {"--wrap", "22", "a", "b"}, 22, false, ""},
      {"the reader's small font", {"--wrap", "small"}, smallwrap, false, ""},
      {"the medium font", {"-wmedium"}, 21, false, ""},
      {"reflow wraps to the small font", {"--reflow"}, smallwrap, false, ""},
      {"unless given a width", {"-r", "-w", "33"}, 33, false, ""},
      {"wrap joined", {"--wrap=22", "a"}, 22, false, ""},
      {"short wrap joined", {"-w22"}, 22, false, ""},
      {"bundled with wrap", {"-qpw", "17", "a"}, 17, true, ""},
      {"short wrap and preview", {"-w", "8", "-p", "a"}, 8, true, ""},
      {"widest", {"-w", "255"}, 255, false, ""},
      {"too narrow",
       {"-w", "7"},
       0,
       false,
       "option --wrap needs small, medium or a width from 8 to 255"},
      {"too wide",
       {"--wrap", "256"},
       0,
       false,
       "option --wrap needs small, medium or a width from 8 to 255"},
      {"not a number",
       {"-w", "22x"},
       0,
       false,
       "option --wrap needs small, medium or a width from 8 to 255"},
      {"signed",
       {"-w", "+22"},
       0,
       false,
       "option --wrap needs small, medium or a width from 8 to 255"},
      {"empty",
       {"--wrap="},
       0,
       false,
       "option --wrap needs small, medium or a width from 8 to 255"},
      {"missing", {"-w"}, 0, false, "option requires an argument -- 'w'"},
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

// The view is given to the long form only, so a bundled -p takes none.
TEST(OptionsTest, PreviewViews) {
  // Has no label; a failure prints the first word of the row instead. "--preview reader" keeps the
  // stack view, because without "=" the word is not the option's value. In "-pq" the q is read as
  // the quiet option. "--preview=" is refused: an empty view is not the same as none.
  struct row {
    std::vector<const char*> args;
    options::view shown;
    bool quiet;
    std::string error;
  } rows[] = {
      {{"--preview", "a"}, options::view::stack, false, ""},
      {{"--preview=stack", "a"}, options::view::stack, false, ""},
      {{"--preview=reader", "a"}, options::view::reader, false, ""},
      {{"--pre=reader", "a"}, options::view::reader, false, ""},
      {{"-pq", "a"}, options::view::stack, true, ""},
      {{"--preview", "reader"}, options::view::stack, false, ""},
      {{"--preview=wide", "a"},
       options::view::stack,
       false,
       "option --preview shows a view: stack or reader"},
      {{"--preview=", "a"},
       options::view::stack,
       false,
       "option --preview shows a view: stack or reader"},
  };
  for (const row& r : rows) {
    const options o = parse(r.args);
    EXPECT_EQ(o.error, r.error) << r.args[0];
    if (!r.error.empty()) continue;
    // No column is needed for this, since each row that is accepted asks for a preview.
    EXPECT_TRUE(o.preview) << r.args[0];
    EXPECT_EQ(o.shown, r.shown) << r.args[0];
    EXPECT_EQ(o.quiet, r.quiet) << r.args[0];
  }
}

}  // namespace

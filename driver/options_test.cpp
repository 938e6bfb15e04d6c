/*
 * Compares what parseoptions makes of many argument lists with the expected fields and messages,
 * then holds the option table against the texts that describe it. Those are the output of --help,
 * obtained by running the program, and four files read from the source tree. An option added to
 * the table or taken from it therefore has to be changed in all five places.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "testing/runcalclist.h"

namespace {

// The program name goes in front because parseoptions starts at argv[1]; the vector is taken by
// value so that it can be inserted here.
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
    // Empty when the row must parse without an error.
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
      {"abbreviated", {"--qui", "--ver"}, false, true, true, "", {}, ""},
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
    EXPECT_EQ(o.names, r.names) << r.label;
    // After an error only the message and the names count, as the caller does not use the rest;
    // the flag columns of such a row are not compared.
    if (!r.error.empty()) continue;
    // No row here asks for a preview or a wrap width, so both must keep their defaults, 0 meaning
    // no wrapping.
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
  setenv("POSIXLY_CORRECT", "1", 1);
  const options o = parse({"a", "-q", "b"});
  // Removed before the checks, so that later tests in this process do not see it.
  unsetenv("POSIXLY_CORRECT");
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.names, (std::vector<std::string>{"a", "b"}));
}

// The widths lie on both sides of each limit: 8 and 255 are to be taken, 7 and 256 refused. The
// value "+22" is there because strtoul by itself would accept the sign.
TEST(OptionsTest, WrapAndPreview) {
  struct row {
    const char* label;
    std::vector<const char*> args;
    std::size_t wrap;
    bool preview;
    std::string error;
  } rows[] = {
      {"wrap", {"--wrap", "22", "a", "b"}, 22, false, ""},
      {"wrap joined", {"--wrap=22", "a"}, 22, false, ""},
      {"short wrap joined", {"-w22"}, 22, false, ""},
      {"bundled with wrap", {"-qpw", "17", "a"}, 17, true, ""},
      {"short wrap and preview", {"-w", "8", "-p", "a"}, 8, true, ""},
      {"widest", {"-w", "255"}, 255, false, ""},
      {"too narrow", {"-w", "7"}, 0, false, "option --wrap needs a width from 8 to 255"},
      {"too wide", {"--wrap", "256"}, 0, false, "option --wrap needs a width from 8 to 255"},
      {"not a number", {"-w", "22x"}, 0, false, "option --wrap needs a width from 8 to 255"},
      {"signed", {"-w", "+22"}, 0, false, "option --wrap needs a width from 8 to 255"},
      {"empty", {"--wrap="}, 0, false, "option --wrap needs a width from 8 to 255"},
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

}  // namespace

namespace {

std::string readsource(const std::string& name) {
  return readfile(std::string(CALCLIST_SOURCE_DIR) + "/" + name);
}

// The short names that `pattern` (one group: the letter) finds in `text`.
std::set<char> lettersof(const std::string& text, const std::regex& pattern) {
  // A set, so neither the order of the options in a text nor a letter found twice matters to the
  // comparison.
  std::set<char> letters;
  // The default-made `end` is the iterator's mark for no more matches.
  for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
    letters.insert((*m)[1].str()[0]);
  return letters;
}

// --help, the README, the man page, the manual and the bash completion each
// list every option of the table, spelled as the table spells it, and no
// other.
TEST(OptionsTest, DocumentsListTheOptionTable) {
  const workdir dir;
  const std::string help = run(dir, {"--help"}).out;
  const std::string readme = readsource("README.md");
  const std::string page = readsource("calclist.1");
  const std::string manual = readsource("Calclist.doc");
  const std::string completion = readsource("packaging/calclist.bash-completion");
  // Captures the quoted word list given to compgen -W, provided it begins with "-".
  const std::regex offered(R"re(compgen -W "(-[^"]*)")re");
  std::smatch words;
  // Must stop the test on failure, since words[1] below has no list to give without a match. The
  // match refers into `completion`, which has to outlive it.
  ASSERT_TRUE(std::regex_search(completion, words, offered));
  // The added blanks let the first and last options be found in the same form as the others, with
  // a blank on each side.
  const std::string offers = " " + words[1].str() + " ";
  const std::size_t from = page.find(".SH OPTIONS");
  // Cuts out the OPTIONS section alone, up to the next heading; the search starts at from + 1 so
  // as not to find the section's own. If none follows, the length is larger than what is left and
  // substr stops at the end of the page. From here on the name hides the type options.
  const std::string options = page.substr(from, page.find(".SH ", from + 1) - from);

  std::set<char> table;
  for (const knownoption& o : optiontable) {
    table.insert(o.shortname);
    const std::string s = std::string("-") + o.shortname;
    const std::string l = "--" + std::string(o.longname);
    const std::string v = o.value.empty() ? "" : " " + std::string(o.value);
    std::string lower(o.value);
    // tolower is undefined for negative values, hence the step through unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string manvalue = o.value.empty() ? "" : " \\fI" + lower + "\\fP";
    // For -h, which has no value, this gives .BR \-h ", " \-\-help. With a value, the lowercase
    // word in italics joins the quoted part after each spelling, so that .BR sets the names bold
    // and leaves the rest out of the bold.
    const std::string manentry = ".BR \\-" + std::string(1, o.shortname) + " \"" + manvalue +
                                 ", \" \\-\\-" + std::string(o.longname) +
                                 (o.value.empty() ? "" : " \"" + manvalue + "\"");
    // The closing blank keeps a name from matching as the start of a longer one. The help shows
    // the value after the long name only, while the README and the manual show it after both.
    EXPECT_NE(help.find("\n  " + s + ", " + l + v + " "), std::string::npos) << s;
    EXPECT_NE(readme.find("| `" + s + v + "`, `" + l + v + "` |"), std::string::npos) << s;
    EXPECT_NE(options.find(".TP\n" + manentry + "\n"), std::string::npos) << manentry;
    // The manual has DOS line ends, and each spelling stands on a line of its own.
    EXPECT_NE(manual.find("\r\n" + s + v + "\r\n" + l + v + "\r\n"), std::string::npos) << s;
    EXPECT_NE(offers.find(" " + s + " " + l + " "), std::string::npos) << s;
  }
  // The loop shows that no option of the table is absent from a text; these comparisons show the
  // reverse, that no text lists a letter the table lacks. Each pattern is tied to the place where
  // an entry begins, so an option mentioned in running prose is not counted.
  EXPECT_EQ(lettersof(help, std::regex(R"(\n  -(\w), --)")), table);
  EXPECT_EQ(lettersof(readme, std::regex(R"(\n\| `-(\w)[ `])")), table);
  EXPECT_EQ(lettersof(options, std::regex(R"(\.TP\n\.BR \\-(\w))")), table);
  EXPECT_EQ(lettersof(manual, std::regex(R"(\r\n-(\w)[ \r])")), table);
  // The pattern uses up the blank on both sides of a letter, which works because a long name
  // stands between two short ones. A long name never matches, as its second "-" is not a word
  // character.
  EXPECT_EQ(lettersof(offers, std::regex(R"( -(\w) )")), table);
}

}  // namespace

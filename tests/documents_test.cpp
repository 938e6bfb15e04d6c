// The documents say what the program does: every option and every exit
// status is in --help, the README, the man page, the manual and the bash
// completion, spelled as the program has it.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "foundation/stopcodes.h"
#include "testing/runcalclist.h"

namespace {

// Every exit status, with what the README says of it.
struct exitcode {
  int status;
  std::string_view meaning;
};

constexpr exitcode exitcodes[] = {
    {completed, "list written, or usage shown"},
    {usageerror,
     "the command line is wrong (an unknown option, an option without its value, a `--wrap` "
     "width outside 8 to 255, or `--preview` with an output), or `--help` or `--version` could "
     "not be written: a reason on standard error and no stop line"},
    {filenotfound, "file not found (cvt.lst or the source)"},
    {pathnotfound, "path not found: a missing directory, a name too long, too many links"},
    {toomanyfiles, "too many open files"},
    {accessdenied,
     "access denied; also a directory as the source, or the output being the source or the "
     "table"},
    {diskfull,
     "disk full, quota exceeded, or the file size limit reached (EFBIG) while writing; or the "
     "list or preview is for a standard output that was closed"},
    {badnumber,
     "a code in cvt.lst is not a valid number, or a replacement text lacks its closing quote"},
    {notalist,
     "the file given to `--preview` begins as a list file but is not one list of strings the "
     "calculator would take"},
    {swappednames,
     "the source begins as a list file (`%%HP:` or `HPHP48`), as when the two names are "
     "swapped: nothing is written"},
    {notatext,
     "the source is no text: an image, a PDF, an archive, a program, a UTF-16 or UTF-32 text, "
     "or NUL bytes in its first 4 KiB; nothing is written"},
    {readonlydisk, "read-only file system"},
    {generalfailure,
     "any other failure (I/O error ...), also a gzip source whose data are corrupt or cut short"},
    {outofmemory, "out of memory"},
    {badposition, "a list position outside the list (an internal fault)"},
    {listfull,
     "more than 16,380 sections, body lines or table entries, or a Markdown source or man "
     "page larger than twice the text a list holds"},
    {breakstatus, "interrupted by Ctrl-C (no message)"},
};

std::string readsource(const std::string& name) {
  return readfile(std::string(CALCLIST_SOURCE_DIR) + "/" + name);
}

// The short names that `pattern` (one group: the letter) finds in `text`.
std::set<char> lettersof(const std::string& text, const std::regex& pattern) {
  std::set<char> letters;
  for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
    letters.insert((*m)[1].str()[0]);
  return letters;
}

// --help, the README, the man page, the manual and the bash completion each
// list every option of the table, spelled as the table spells it, and no
// other.
TEST(DocumentsTest, ListTheOptionTable) {
  const workdir dir;
  const std::string help = run(dir, {"--help"}).out;
  const std::string readme = readsource("README.md");
  const std::string page = readsource("calclist.1.in");
  const std::string manual = readsource("Calclist.doc");
  const std::string completion = readsource("packaging/calclist.bash-completion");
  const std::regex offered(R"re(compgen -W "(-[^"]*)")re");
  std::smatch words;
  ASSERT_TRUE(std::regex_search(completion, words, offered));
  const std::string offers = " " + words[1].str() + " ";
  const std::size_t from = page.find(".SH OPTIONS");
  const std::string options = page.substr(from, page.find(".SH ", from + 1) - from);

  std::set<char> table;
  for (const knownoption& o : optiontable) {
    table.insert(o.shortname);
    const std::string s = std::string("-") + o.shortname;
    const std::string l = "--" + std::string(o.longname);
    // An optional value is written with the long form only: --preview[=VIEW].
    const std::string value(o.value);
    const std::string sv = o.value.empty() || o.optional ? "" : " " + value;
    const std::string lv = o.value.empty() ? "" : o.optional ? "[=" + value + "]" : " " + value;
    std::string lower(o.value);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string smanvalue = sv.empty() ? "" : " \\fI" + lower + "\\fP";
    const std::string lmanvalue = lv.empty()   ? ""
                                  : o.optional ? "[=\\fI" + lower + "\\fP]"
                                               : " \\fI" + lower + "\\fP";
    const std::string manentry = ".BR \\-" + std::string(1, o.shortname) + " \"" + smanvalue +
                                 ", \" \\-\\-" + std::string(o.longname) +
                                 (lv.empty() ? "" : " \"" + lmanvalue + "\"");
    EXPECT_NE(help.find("\n  " + s + ", " + l + lv + " "), std::string::npos) << s;
    EXPECT_NE(readme.find("| `" + s + sv + "`, `" + l + lv + "` |"), std::string::npos) << s;
    EXPECT_NE(options.find(".TP\n" + manentry + "\n"), std::string::npos) << manentry;
    EXPECT_NE(manual.find("\r\n" + s + sv + "\r\n" + l + lv + "\r\n"), std::string::npos) << s;
    EXPECT_NE(offers.find(" " + s + " " + l + " "), std::string::npos) << s;
  }
  EXPECT_EQ(lettersof(help, std::regex(R"(\n  -(\w), --)")), table);
  EXPECT_EQ(lettersof(readme, std::regex(R"(\n\| `-(\w)[ `])")), table);
  EXPECT_EQ(lettersof(options, std::regex(R"(\.TP\n\.BR \\-(\w))")), table);
  EXPECT_EQ(lettersof(manual, std::regex(R"(\r\n-(\w)[ \r])")), table);
  EXPECT_EQ(lettersof(offers, std::regex(R"( -(\w) )")), table);
}

std::map<int, std::string> codetable() {
  std::map<int, std::string> table;
  for (const exitcode& e : exitcodes) table[e.status] = std::string(e.meaning);
  return table;
}

std::set<int> statuses() {
  std::set<int> s;
  for (const exitcode& e : exitcodes) s.insert(e.status);
  return s;
}

// The README's exit-code table: rows "| status | meaning |".
TEST(DocumentsTest, ReadmeTableIsTheCodeTable) {
  const std::string readme = readsource("README.md");
  std::map<int, std::string> rows;
  const std::regex row(R"(\n\| (\d+) \| (.*) \|)");
  for (std::sregex_iterator m(readme.begin(), readme.end(), row), end; m != end; ++m)
    rows[std::stoi((*m)[1])] = (*m)[2];
  EXPECT_EQ(rows, codetable());
}

// The statuses that `entry` (one group: the status) finds in the part of
// `text` from `heading` to the next `next`; none when there is no heading.
std::set<int> statusesin(const std::string& text, const std::string& heading,
                         const std::string& next, const std::regex& entry) {
  std::set<int> codes;
  const std::size_t from = text.find(heading);
  if (from == std::string::npos) return codes;
  const std::string part = text.substr(from, text.find(next, from + 1) - from);
  for (std::sregex_iterator m(part.begin(), part.end(), entry), end; m != end; ++m)
    codes.insert(std::stoi((*m)[1]));
  return codes;
}

// The man page's EXIT STATUS section, one ".TP" ".B status" entry a code,
// and the manual's section [Exit codes], a line "NNN meaning" a code.
TEST(DocumentsTest, ManPageAndManualListTheSameCodes) {
  EXPECT_EQ(statusesin(readsource("calclist.1.in"), ".SH EXIT STATUS", ".SH ",
                       std::regex(R"(\.TP\n\.B (\d+)\n)")),
            statuses());
  EXPECT_EQ(statusesin(readsource("Calclist.doc"), "\r\n[Exit codes]\r\n", "\r\n[",
                       std::regex(R"(\r\n(\d+) [A-Za-z])")),
            statuses());
}

}  // namespace

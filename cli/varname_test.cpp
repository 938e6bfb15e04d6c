/*
 * Gives file names to calculatorname and compares the whole result: the verdict, its reason, the
 * stored or shown form and the name that would work. The rows also fix which reason wins when a
 * name has several faults.
 */
#include "cli/varname.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "2024-notes.hp" is refused for its digit, not its "-"; the working name loses the "-" and gains
// an "L". In "x@y_z" the "_" lies behind the cut and is not reported, yet it is dropped from the
// working name. The two bytes of "\xCF\x80.hp" are both dropped, which leaves ".hp" and so "L.hp".
TEST(VarnameTest, AsTheCalculatorTakesAFileName) {
  using v = varname::verdict;
  // The name with bytes 171 and 187 is written as two literals because an "a" right after \xAB
  // would be read as a further hex digit.
  struct row {
    const char* name;
    v how;
    std::string why;
    // Filled only for names that are cut or shown otherwise. Byte 0xC3 becomes C3 83 and 0xA9
    // becomes C2 A9, while 0x8D becomes a backslash and 141.
    std::string stored;
    std::string works;
  } rows[] = {
      {"notes.hp", v::taken, "", "", "notes.hp"},
      {"A1&%$~?\\.hp", v::taken, "", "", "A1&%$~?\\.hp"},
      {"\xC3\xA9mile.hp", v::shown,
       "the calculator shows each byte of 128 and above as a character of its own",
       "\xC3\x83\xC2\xA9mile.hp", "mile.hp"},
      {"x\x8D.hp", v::shown,
       "the calculator shows each byte of 128 and above as a character of its own", "x\\141.hp",
       "x.hp"},
      {"\xCF\x80.hp", v::refused, "holds the byte 128", "", "L.hp"},
      {"\xC2\xAB"
       "a\xC2\xBB.hp",
       v::refused, "holds the byte 171", "", "a.hp"},
      {"(a).hp", v::refused, "holds \"(\"", "", "a.hp"},
      {"a[b].hp", v::refused, "holds \"[\"", "", "ab.hp"},
      {"a}.hp", v::refused, "holds \"}\"", "", "a.hp"},
      {"ab>.hp", v::refused, "holds \">\"", "", "ab.hp"},
      {"notes#1.hp", v::refused, "holds \"#\"", "", "notes1.hp"},
      {"my_notes.hp", v::refused, "holds \"_\"", "", "mynotes.hp"},
      {"my notes.hp", v::refused, "holds a blank", "", "mynotes.hp"},
      {"2024-notes.hp", v::refused, "begins with a digit", "", "L2024notes.hp"},
      {".profile", v::refused, "begins with \".\"", "", "L.profile"},
      {"a-b", v::refused, "holds \"-\"", "", "ab"},
      {"A@B", v::cut, "ends at \"@\"", "A", "AB"},
      {"x@y_z", v::cut, "ends at \"@\"", "x", "xyz"},
      {"@x", v::refused, "begins with \"@\"", "", "x"},
      {"___", v::refused, "holds \"_\"", "", "L"},
  };
  for (const row& r : rows) {
    const varname got = calculatorname(r.name);
    EXPECT_EQ(got.how, r.how) << r.name;
    EXPECT_EQ(got.why, r.why) << r.name;
    EXPECT_EQ(got.stored, r.stored) << r.name;
    EXPECT_EQ(got.works, r.works) << r.name;
  }
}

}  // namespace

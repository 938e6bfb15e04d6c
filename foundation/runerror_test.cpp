/*
 * Checks the two lines a stop writes, byte for byte, and then a real stop. The line builders are
 * called directly with tables of inputs and expected texts. The death test runs stop() itself, in
 * a child process because it does not return.
 */
#include "foundation/runerror.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <string>

namespace {

// Codes below 100 must be padded to three digits, and BEEF:0A0B shows that each half keeps its
// leading zero and uppercase letters.
TEST(RunerrorTest, StopLine) {
  struct row {
    int code;
    stopsite where;
    const char* text;
  } rows[] = {
      {filenotfound, stopsite::openinput, "Runtime error 002 at 0001:0001.\r\n"},
      {listfull, stopsite::appendfull, "Runtime error 214 at 0002:0001.\r\n"},
      {outofmemory, stopsite::nomemory, "Runtime error 203 at 0003:0001.\r\n"},
      {accessdenied, static_cast<stopsite>(0xBEEF'0A0B), "Runtime error 005 at BEEF:0A0B.\r\n"},
  };
  for (const row& r : rows) {
    const stoptext t = stopline(r.code, r.where);
    EXPECT_EQ(std::string(t.bytes.data(), t.size), r.text);
  }
}

TEST(RunerrorTest, ReasonLine) {
  // Longer than the whole 512-byte buffer. Around the name, "calclist: " takes 10 bytes, ": " 2
  // and "x" 1, so 511 - 13 = 498 remain: 495 letters and the three dots.
  const std::string longname(600, 'n');
  struct row {
    stopreason why;
    std::string text;
  } rows[] = {
      {{.text = "out of memory"}, "calclist: out of memory\n"},
      {{.name = "notes.txt", .text = "Permission denied"},
       "calclist: notes.txt: Permission denied\n"},
      {{.name = "cvt.lst", .line = 14, .text = "is not a number", .quote = "12ab"},
       "calclist: cvt.lst:14: \"12ab\" is not a number\n"},
      // A name too long for the line is cut, so that the cause still shows.
      {{.name = longname, .text = "x"}, "calclist: " + std::string(495, 'n') + "...: x\n"},
      {{.name = "no\nsuch", .line = 3, .text = "gone"}, "calclist: no\\x0Asuch:3: gone\n"},
  };
  for (const row& r : rows) {
    const reasontext t = reasonline(r.why);
    EXPECT_EQ(std::string(t.bytes.data(), t.size), r.text);
  }
}

// The reason goes to standard error, the stop line (checked by the cases)
// to standard output.
TEST(RunerrorDeathTest, StopTellsReasonAndExitsWithCode) {
  // The anchors in the pattern make any further output on standard error a failure.
  EXPECT_EXIT(stop(badnumber, stopsite::readnumber, {.name = "t", .line = 2, .text = "bad"}),
              testing::ExitedWithCode(badnumber), "^calclist: t:2: bad\n$");
}

}  // namespace

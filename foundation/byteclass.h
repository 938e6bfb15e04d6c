// Which kinds of byte a text holds, found in one pass. Most lines of a
// document hold no control byte, and many no byte of 128 and above: each
// later look for one (a UTF-8 check, a tab, a table key that begins beyond
// ASCII) is then passed over.
#ifndef FOUNDATION_BYTECLASS_H_
#define FOUNDATION_BYTECLASS_H_

#include <string_view>

struct byteclasses {
  bool high = false;     // a byte of 128 and above
  bool control = false;  // a byte below 0x20, or DEL
};

byteclasses classify(std::string_view text);
// classify(text).high, the look ending at the first such byte.
bool holdshigh(std::string_view text);

#endif  // FOUNDATION_BYTECLASS_H_

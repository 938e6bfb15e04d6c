// Which kinds of byte a text holds, found in one pass. Most lines of a
// document hold no control byte, and many no byte of 128 and above: each
// later look for one (a UTF-8 check, a tab, a table key that begins beyond
// ASCII) is then passed over.
#ifndef FOUNDATION_BYTECLASS_H_
#define FOUNDATION_BYTECLASS_H_

#include <cstddef>
#include <string_view>

struct byteclasses {
  bool high = false;     // a byte of 128 and above
  bool control = false;  // a byte below 0x20, or DEL
};

// Where the first byte of `text` that is a, b or c is (text.size() for
// none), and which kinds of byte come before it: a line's end and what the
// line holds, in one pass.
struct classified {
  std::size_t end;
  byteclasses classes;
};
classified classifyupto(std::string_view text, unsigned char a, unsigned char b, unsigned char c);
// Whether `text` holds a byte of 128 and above, the look ending at the first.
bool holdshigh(std::string_view text);

#endif  // FOUNDATION_BYTECLASS_H_

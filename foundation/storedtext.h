// Where a record's text lives. The records a list makes keep their texts in
// the list's arena, each in as many bytes as it has: a document's lines come
// by the thousand, most far shorter than the 255 bytes a line may keep, and
// room for 255 bytes each is memory the system must hand over page by page.
// A record made on its own, before it is appended, keeps its text in memory
// of its own.
#ifndef FOUNDATION_STOREDTEXT_H_
#define FOUNDATION_STOREDTEXT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/textstring.h"

// Bytes taken in order from large blocks, released all at once with the
// arena. No memory for a block stops with 203, as any allocation does.
class textarena {
 public:
  // Room for n bytes, at most a block's, kept until the arena is destroyed.
  char* take(std::size_t n) {
    if (n > left_) newblock();
    char* room = next_;
    next_ += n;
    left_ -= n;
    return room;
  }

 private:
  static constexpr std::size_t blocksize = std::size_t{64} * 1024;
  void newblock();

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

// A text of at most 255 bytes (maxline). Storing a longer value keeps only
// the first bytes; bytes are 8-bit and never translated. A copy holds bytes
// of its own, so that a text changes only through itself. Its length and its
// room are the two bytes before its own, so that a record holds no more
// than two pointers for it.
class storedtext {
 public:
  storedtext() = default;
  storedtext(const storedtext& other) { assign(other.view()); }
  storedtext& operator=(const storedtext& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  ~storedtext() {
    if (arena_ == nullptr) delete[] held_;
  }

  // Keeps the first 255 bytes of s, which may be part of this text: where
  // the text was when they fit there, else in new room. Inline: every line
  // of a document is stored so.
  void assign(std::string_view s) {
    const std::size_t n = std::min(s.size(), maxline);
    if (n > (held_ == nullptr ? 0 : held_[room])) {
      grow(s.substr(0, n));
      return;
    }
    if (held_ == nullptr) return;
    if (n > 0) std::memmove(held_ + header, s.data(), n);
    held_[length] = static_cast<unsigned char>(n);
  }
  std::string_view view() const {
    if (held_ == nullptr) return {};
    return {reinterpret_cast<const char*>(held_ + header), held_[length]};
  }
  // From now on the text takes its room in `arena`, which outlives it. For
  // a text that has none yet.
  void keepin(textarena& arena) { arena_ = &arena; }

 private:
  static constexpr std::size_t length = 0;
  static constexpr std::size_t room = 1;
  static constexpr std::size_t header = 2;
  // Puts s, not empty and longer than the room the text has, in new room.
  void grow(std::string_view s);

  // The length, the room, then the bytes; none for a text never stored.
  unsigned char* held_ = nullptr;
  textarena* arena_ = nullptr;
};

#endif  // FOUNDATION_STOREDTEXT_H_

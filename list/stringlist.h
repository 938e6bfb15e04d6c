// The list a run writes or previews, as its writers walk it: each string's
// text before any mend, where it comes from, and what the writers need not
// look for in it. The format the strings are written in is
// foundation/listformat.h.
#ifndef LIST_STRINGLIST_H_
#define LIST_STRINGLIST_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a string's text is known not to hold, as bits, so that the writer
// does not look for it again; 0 claims nothing.
enum lacking : std::uint8_t { lacksquote = 1, lacksbackslash = 2 };

// One string of the list: its text before any mend, the source line it
// comes from (0 for a filler), for messages, for a section's header string
// the section it heads (-1 for any other string), and what its text lacks.
struct liststring {
  std::string_view text;
  long line;
  int section = -1;
  std::uint8_t lacks = 0;
};

// The strings of a list in order. A document's list is walked rather than
// kept: it may hold a hundred thousand strings, most of them empty or made of
// a section's name, and each is made again more cheaply than it is kept.
class stringlist {
 public:
  using visit = std::function<void(std::span<const liststring>)>;
  virtual ~stringlist() = default;
  virtual std::size_t count() const = 0;
  // Calls each(block) for consecutive blocks of strings, in list order, until
  // every string has been in one; a block's texts live until that call
  // returns.
  virtual void walk(const visit& each) const = 0;
  // True when the texts are already what the calculator holds, as those of
  // a list file are; they are then kept while the list lives.
  virtual bool asheld() const { return false; }
};

// A list whose strings are kept: views of texts kept in `made` or by the
// list's maker, who keeps them while the list lives.
struct keptlist final : stringlist {
  std::size_t count() const override { return strings.size(); }
  void walk(const visit& each) const override { each(strings); }
  bool asheld() const override { return received; }

  std::vector<liststring> strings;
  std::deque<std::string> made;
  // The texts are those a calculator received, from a list file.
  bool received = false;
};

#endif  // LIST_STRINGLIST_H_

// The conversion table: the owning list of tcvt entries in file order. A
// lookup of a candidate gives the first entry, in table order, whose key
// begins with it; the converter's fast scan (keyscan.h), which gives what
// such lookups give, is kept beside the entries. Entries cannot be changed once appended (the
// table hands out const references only), so the scan always agrees with
// them.
#ifndef TABLE_TCVTLIST_H_
#define TABLE_TCVTLIST_H_

#include <string_view>
#include <utility>

#include "foundation/records.h"
#include "foundation/tlist.h"
#include "table/keyscan.h"
#include "table/raised.h"
#include "table/tcvt.h"

// True when byte k of st equals byte k of the entry's 20-byte key field for
// every k of st: the key begins with st, and a 0 byte of st past the key's
// end also compares equal.
inline bool match(const tcvt& cvtp, std::string_view st) {
  for (std::size_t k = 0; k < st.size(); ++k)
    if (static_cast<unsigned char>(st[k]) != cvtp.inp.data[k]) return false;
  return true;
}

class tcvtlist {
 public:
  tcvtlist() = default;
  tcvtlist(tcvtlist&&) noexcept = default;
  tcvtlist& operator=(tcvtlist&&) noexcept = default;

  int count() const { return entries_.count(); }

  // Puts the entry of `key` (its first 20 bytes) and `replacement` after the
  // last, made in the list's own storage. Stops as the list does (214,
  // naming `line` of the table file `name` when given; 203).
  void append(std::string_view key, std::string_view replacement, std::string_view name = {},
              long line = 0) {
    tcvt& entry = entries_.emplace(name, line);
    entry.inp.assign(key);
    entry.out.assign(replacement);
    scan_.add(entry);
    raised_.add(entry.inp.view(), entry.out.view());
  }

  template <class Test>
  const tcvt* firstthat(Test&& test) const {
    return entries_.firstthat(std::forward<Test>(test));
  }

  template <class Action>
  void foreach(Action&& action) const {
    entries_.foreach([&action](const tcvt& entry) { action(entry); });
  }

  // The converter's scan of the entries.
  const keyscan& scan() const { return scan_; }
  // The entries that are superscripts, whose runs the converter joins.
  const raisedkeys& raised() const { return raised_; }

 private:
  tlist<tcvt> entries_{"table entries"};
  keyscan scan_;
  raisedkeys raised_;
};

#endif  // TABLE_TCVTLIST_H_

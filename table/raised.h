// Superscripts, which the calculator has only three of (¹ ² ³). A table
// entry whose key is one UTF-8 character and whose text is "^" and more is a
// superscript, and so is the first one-character entry for the codes of
// ¹ ² ³ (185, 178, 179), as the digits 1, 2 and 3. A lone superscript is its
// entry's text, as every key's; a run of two or more that holds one with
// "^" is one "^" and their texts after the "^" joined, in parentheses unless
// the run is a signed number (digits, an optional "+" or "-" before them):
// x^(n-1), 10^-7, A^T. A table without "^" entries has no runs, and ¹ ² ³
// among themselves keep their codes, which the calculator shows raised.
#ifndef TABLE_RAISED_H_
#define TABLE_RAISED_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class raisedkeys {
 public:
  // Looks at the entry of `key` and `replacement`, which comes after every
  // entry looked at before it.
  void add(std::string_view key, std::string_view replacement);
  // True when some entry is a superscript with "^".
  bool any() const { return raised_ > 0; }
  // The length of the run of superscripts that starts at `at` in `text`
  // and is joined, 0 for none.
  std::size_t runat(std::string_view text, std::size_t at) const;
  // Appends to `out` what the run `run` (runat()'s) is written as.
  void writerun(std::string_view run, std::string& out) const;

 private:
  // The superscript text (after its "^") of the character at `at`, when it
  // is one; its length in `length`.
  const std::string* raisedat(std::string_view text, std::size_t at, std::size_t& length,
                              bool* calculators = nullptr) const;
  // Whether some superscript's key begins with a byte.
  std::array<bool, 256> first_{};
  // Every one-character key by its bytes, with its superscript text, or
  // none for a key whose first entry is no superscript.
  struct onechar {
    bool raised;
    bool calculators;  // ¹ ² ³
    std::string text;
  };
  std::unordered_map<std::uint32_t, onechar> keys_;
  std::size_t raised_ = 0;
};

#endif  // TABLE_RAISED_H_

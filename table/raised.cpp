/*
 * Recognises superscript characters among the table's entries and turns a run of them into one
 * power. add() files each one-character entry under its packed bytes, raisedat() looks a character
 * of a text up there, and runat() and writerun() both step through text with it. Lookups see only
 * the entries added so far, and writerun() relies on runat() having accepted its run.
 */
#include "table/raised.h"

#include <algorithm>

#include "foundation/utf8.h"

namespace {

// The bytes of the UTF-8 character `c` (1 to 4 bytes) as one number.
std::uint32_t packed(std::string_view c) {
  // The bytes C2 B2 give 0xC2B2.
  std::uint32_t n = 0;
  for (const char b : c) n = n << 8 | static_cast<unsigned char>(b);
  return n;
}

// The calculator's own superscripts, as their digits.
char calculatordigit(std::string_view replacement) {
  if (replacement.size() != 1) return 0;
  switch (static_cast<unsigned char>(replacement[0])) {
    case 185:
      return '1';
    case 178:
      return '2';
    case 179:
      return '3';
    default:
      return 0;
  }
}

bool signednumber(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void raisedkeys::add(std::string_view key, std::string_view replacement) {
  if (key.empty() || utf8sequence(key, 0) != key.size()) return;
  // The first entry of a key is the one a lookup finds.
  const auto [at, added] = keys_.try_emplace(packed(key), onechar{false, false, {}});
  if (!added) return;
  const char digit = calculatordigit(replacement);
  if (digit != 0) {
    at->second = {true, true, std::string(1, digit)};
  } else if (replacement.size() > 1 && replacement[0] == '^') {
    at->second = {true, false, std::string(replacement.substr(1))};
    ++raised_;
  } else {
    // The key stays in keys_ as not raised, so a later entry for it cannot make it a superscript.
    return;
  }
  first_[static_cast<unsigned char>(key[0])] = true;
}

const std::string* raisedkeys::raisedat(std::string_view text, std::size_t at, std::size_t& length,
                                        bool* calculators) const {
  // The first-byte test spares other characters the decoding and the hash lookup.
  if (at >= text.size() || !first_[static_cast<unsigned char>(text[at])]) return nullptr;
  length = utf8sequence(text, at);
  if (length == 0) return nullptr;
  const auto found = keys_.find(packed(text.substr(at, length)));
  if (found == keys_.end() || !found->second.raised) return nullptr;
  if (calculators != nullptr) *calculators = found->second.calculators;
  return &found->second.text;
}

std::size_t raisedkeys::runat(std::string_view text, std::size_t at) const {
  std::size_t end = at;
  std::size_t count = 0;
  bool caret = false;
  // raisedat() sets length before the step uses it, and gives null at the text's end, which stops
  // the loop.
  for (std::size_t length = 0;; end += length) {
    bool calculators = false;
    if (raisedat(text, end, length, &calculators) == nullptr) break;
    caret = caret || !calculators;
    ++count;
  }
  // Two calculator digits alone give 0, as caret stays false.
  return count >= 2 && caret ? end - at : 0;
}

void raisedkeys::writerun(std::string_view run, std::string& out) const {
  std::string joined;
  std::size_t length = 0;
  // The result is dereferenced unchecked: every character of run must be a superscript.
  for (std::size_t at = 0; at < run.size(); at += length) joined += *raisedat(run, at, length);
  const bool bare = signednumber(joined);
  out += bare ? "^" : "^(";
  out += joined;
  if (!bare) out += ')';
}

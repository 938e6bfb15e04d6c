/*
 * Collects the sequences a conversion left as they were and words the warnings for them once the
 * source is read. operator() takes one note at a time, keeping each distinct sequence with its
 * lowest line. tell() then makes one text for them all or, when the source is in another encoding
 * than the table's UTF-8 keys, an iconv command built with shellword and utf8name. Notes must all
 * come before tell().
 */
#include "driver/unconverted.h"

#include <algorithm>
#include <cctype>

#include "foundation/textstring.h"
#include "foundation/utf8.h"
#include "foundation/warnings.h"

namespace {

constexpr std::string_view kind = "unconverted";
constexpr std::size_t named = 5;

// True when every key is UTF-8 and some key holds a character beyond ASCII.
bool utf8keys(const tcvtlist& cvts) {
  bool beyond = false;
  bool valid = true;
  cvts.foreach([&](const tcvt& e) { valid = valid && isutf8(e.inp.view(), &beyond); });
  return valid && beyond;
}

std::string described(std::string_view sequence) {
  const std::string hex = hexbytes(sequence);
  return sequence.size() > 1 ? shown(sequence) + " (" + hex + ")" : "the byte " + hex;
}

// A file name as a shell word: in single quotes unless it needs none.
std::string shellword(std::string_view name) {
  // all_of is true of an empty name, which needs its quotes to remain a word, so it is ruled out
  // first.
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("._/-+").find(c) != std::string_view::npos;
  });
  if (plain) return std::string(name);
  std::string out = "'";
  // An apostrophe closes the quotes, stands escaped, and opens them again: it's becomes 'it'\''s'.
  for (char c : name) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// `name` with "-utf8" before its extension.
std::string utf8name(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // A dot in a directory name or at the start of the file name begins no extension: a.d/notes
  // becomes a.d/notes-utf8, and .rc becomes .rc-utf8.
  const bool hasext = dot != std::string_view::npos && dot > 0 &&
                      (slash == std::string_view::npos || dot > slash + 1);
  if (!hasext) return std::string(name) + "-utf8";
  return std::string(name.substr(0, dot)) + "-utf8" + std::string(name.substr(dot));
}

}  // namespace

unconvertednotes::unconvertednotes(const tcvtlist& cvts)
    : told_(cvts.count() > 0), utf8keys_(utf8keys(cvts)) {}

void unconvertednotes::operator()(std::string_view source, long line, std::string_view sequence) {
  if (!told_) return;
  if (source_.empty()) source_ = source;
  if (lines_.empty() || lines_.back() != line) lines_.push_back(line);
  // A sequence is at most 4 bytes: they and the length make its key.
  std::uint64_t key = sequence.size();
  // E2 89 88 gives 0x03E28988. Without the unsigned cast a negative char would set the bits above
  // its own byte.
  for (const char c : sequence) key = key << 8 | static_cast<unsigned char>(c);
  // size() is the place the sequence gets if it is new; otherwise `at` keeps the place of the
  // earlier one.
  const auto [at, added] = index_.try_emplace(key, sequences_.size());
  if (added) {
    sequences_.emplace_back(sequence, line);
  } else if (line < sequences_[at->second].second) {
    sequences_[at->second].second = line;
  }
}

void unconvertednotes::tell(std::string_view inputfile, const tdocument& doc) {
  if (sequences_.empty()) return;
  // Only the source's own bytes tell its encoding: a name cut through a
  // character is no sign of one.
  if (doc.foreignline != 0 && utf8keys_) {
    warnings().note("not utf-8", doc.source, doc.foreignline, [&] {
      const std::string file = inputfile.empty() ? "FILE" : shellword(inputfile);
      const std::string converted =
          inputfile.empty() ? "FILE-utf8" : shellword(utf8name(inputfile));
      // iconv refuses the five bytes Windows-1252 leaves undefined.
      const std::string encoding = doc.windows1252 ? "Windows-1252" : "ISO-8859-1";
      const std::string name = doc.windows1252 ? "WINDOWS-1252" : "ISO-8859-1";
      return "the byte " + hexbytes(std::string(1, static_cast<char>(doc.foreignbyte))) +
             " is not UTF-8, which the table's keys are: the source is in another encoding, "
             "such as " +
             encoding + "; convert it with iconv -f " + name + " -t UTF-8 " + file + " > " +
             converted;
    });
    return;
  }
  // Sorting moves sequences away from the places index_ holds, so no note can be taken after it.
  // Sequences first left at the same line stay in the order noted.
  std::stable_sort(sequences_.begin(), sequences_.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  std::string text;
  const std::size_t count = sequences_.size();
  for (std::size_t k = 0; k < count && k < named; ++k) {
    // With six sequences the fifth still gets a comma, as the count of the rest brings the "and".
    if (k > 0) text += k + 1 == count ? " and " : ", ";
    text += described(sequences_[k].first);
  }
  if (count > named) text += " and " + std::to_string(count - named) + " more";
  text += count == 1 ? " is not in the table and is written as it is; add it to the table"
                     : " are not in the table and are written as they are; add them to the table";
  for (const long line : lines_) warnings().note(kind, source_, line, [&] { return text; });
}

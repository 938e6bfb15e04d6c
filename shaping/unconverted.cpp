#include "shaping/unconverted.h"

#include <algorithm>
#include <cctype>

#include "foundation/textstring.h"
#include "foundation/utf8.h"
#include "foundation/warnings.h"
#include "table/cvtst.h"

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

// What is said of `count` sequences left; `hint` names --missing, which
// writes the UTF-8 characters among them otherwise.
std::string notintable(std::size_t count, bool hint) {
  std::string text =
      count == 1 ? " is not in the table and is written as it is; add it to the table"
                 : " are not in the table and are written as they are; add them to the table";
  if (hint)
    text += count == 1 ? ", or write it otherwise with --missing TEXT"
                       : ", or write them otherwise with --missing TEXT";
  return text;
}

std::string described(std::string_view sequence) {
  const std::string hex = hexbytes(sequence);
  return sequence.size() > 1 ? shown(sequence) + " (" + hex + ")" : "the byte " + hex;
}

// A file name as a shell word: in single quotes unless it needs none.
std::string shellword(std::string_view name) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("._/-+").find(c) != std::string_view::npos;
  });
  if (plain) return std::string(name);
  std::string out = "'";
  for (char c : name) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// `name` with "-utf8" before its extension.
std::string utf8name(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  const bool hasext = dot != std::string_view::npos && dot > 0 &&
                      (slash == std::string_view::npos || dot > slash + 1);
  if (!hasext) return std::string(name) + "-utf8";
  return std::string(name.substr(0, dot)) + "-utf8" + std::string(name.substr(dot));
}

}  // namespace

unconvertednotes::unconvertednotes(const tcvtlist& cvts, bool hinted)
    : cvts_(&cvts), told_(cvts.count() > 0), verbose_(warnings().verbose), hinted_(hinted) {}

bool unconvertednotes::hint(const std::vector<std::size_t>& which) const {
  return hinted_ && std::any_of(which.begin(), which.end(),
                                [&](std::size_t k) { return sequences_[k].bytes.size() > 1; });
}

[[gnu::always_inline]] inline void unconvertednotes::note(long line, std::string_view sequence) {
  // A sequence is at most 4 bytes: they and the length make its key, never
  // 0.
  const auto* b = reinterpret_cast<const unsigned char*>(sequence.data());
  std::uint64_t key = sequence.size();
  switch (sequence.size()) {
    case 4:
      key = key << 32 | std::uint64_t{b[0]} << 24 | std::uint64_t{b[1]} << 16 |
            std::uint64_t{b[2]} << 8 | b[3];
      break;
    case 3:
      key = key << 24 | std::uint64_t{b[0]} << 16 | std::uint64_t{b[1]} << 8 | b[2];
      break;
    case 2:
      key = key << 16 | std::uint64_t{b[0]} << 8 | b[1];
      break;
    default:
      key = key << 8 | b[0];
  }
  // A text leaves the same few sequences again and again: the last one seen
  // in each slot is found without the index.
  recent& slot = recent_[(key * 0x9E3779B97F4A7C15u) >> 56];
  if (slot.key != key) {
    const auto [at, added] = index_.try_emplace(key, sequences_.size());
    if (added) sequences_.push_back({std::string(sequence), line, 0});
    slot = {key, at->second};
  }
  auto& seen = sequences_[slot.index];
  if (line < seen.first) seen.first = line;
  ++seen.count;
  if (verbose_) places_.emplace_back(line, slot.index);
}

bool unconvertednotes::noteline(std::string_view source, long line) {
  if (!told_) return false;
  if (source_.empty()) source_ = source;
  if (lines_.empty() || lines_.back() != line) lines_.push_back(line);
  return true;
}

void unconvertednotes::operator()(std::string_view source, long line, std::string_view text,
                                  const std::vector<leftrun>& left) {
  if (left.empty() || !noteline(source, line)) return;
  foreachleft(text, left, [&](std::string_view sequence) { note(line, sequence); });
}

void unconvertednotes::tell(std::string_view inputfile, const tdocument& doc) {
  if (sequences_.empty()) return;
  // Only the source's own bytes tell its encoding: a name cut through a
  // character is no sign of one.
  if (doc.foreignline != 0 && utf8keys(*cvts_)) {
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
  if (verbose_) {
    telleveryplace();
    return;
  }
  std::vector<std::size_t> order(sequences_.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return sequences_[a].first < sequences_[b].first;
  });
  std::string text = listed(order, named) + notintable(order.size(), hint(order));
  for (const long line : lines_) warnings().note(kind, source_, line, [&] { return text; });
}

std::string unconvertednotes::listed(const std::vector<std::size_t>& which, std::size_t most,
                                     bool counted) const {
  std::string text;
  const std::size_t count = which.size();
  for (std::size_t k = 0; k < count && k < most; ++k) {
    if (k > 0) text += k + 1 == count ? " and " : ", ";
    const sequence& s = sequences_[which[k]];
    text += described(s.bytes);
    if (counted && s.count == 1) text += " once";
    if (counted && s.count > 1) text.append(" ").append(std::to_string(s.count)).append(" times");
  }
  if (count > most) text += " and " + std::to_string(count - most) + " more";
  return text;
}

// Each line with what the table left in it, and first every sequence with
// how often it was left, so that a document can be mended in one pass.
void unconvertednotes::telleveryplace() {
  std::vector<std::size_t> all(sequences_.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
  warnings().note("unconverted, all", source_, 0, [&] {
    return listed(all, all.size(), true) + notintable(all.size(), hint(all));
  });
  std::stable_sort(places_.begin(), places_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The line each sequence was last listed at: a long line wrapped may hold
  // thousands of distinct ones.
  std::vector<long> listedat(sequences_.size(), -1);
  for (std::size_t k = 0; k < places_.size();) {
    const long line = places_[k].first;
    std::vector<std::size_t> here;
    for (; k < places_.size() && places_[k].first == line; ++k) {
      long& at = listedat[places_[k].second];
      if (at != line) here.push_back(places_[k].second);
      at = line;
    }
    warnings().note(kind, source_, line, [&] {
      return listed(here, here.size()) + notintable(here.size(), hint(here));
    });
  }
}

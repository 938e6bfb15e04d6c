#include "driver/unconverted.h"

#include <algorithm>
#include <cctype>

#include "foundation/utf8.h"
#include "foundation/warnings.h"

namespace {

constexpr std::string_view kind = "unconverted";
constexpr std::size_t named = 5;

// True when every key is UTF-8 and some key holds a character beyond ASCII.
bool utf8keys(const tcvtlist& cvts) {
  bool beyond = false;
  bool valid = true;
  cvts.foreach([&](const tcvt& e) {
    const std::string_view key = e.inp.view();
    for (std::size_t k = 0; k < key.size() && valid;) {
      const std::size_t n = utf8sequence(key, k);
      valid = n > 0;
      beyond = beyond || n > 1;
      k += n;
    }
  });
  return valid && beyond;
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

unconvertednotes::unconvertednotes(const tcvtlist& cvts)
    : told_(cvts.count() > 0), utf8keys_(utf8keys(cvts)) {}

void unconvertednotes::operator()(std::string_view source, long line, std::string_view sequence) {
  if (!told_ || notutf8_) return;
  const auto known = std::find_if(sequences_.begin(), sequences_.end(),
                                  [&](const auto& s) { return s.first == sequence; });
  if (known == sequences_.end()) {
    sequences_.emplace_back(sequence, line);
  } else if (line < known->second) {
    known->second = line;
  } else {
    warnings().note(kind, source, line, [] { return std::string(); });
    return;
  }
  std::stable_sort(sequences_.begin(), sequences_.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  std::string text;
  for (std::size_t k = 0; k < sequences_.size() && k < named; ++k) {
    if (k > 0)
      text += k + 1 == std::min(named, sequences_.size()) && sequences_.size() <= named ? " and "
                                                                                        : ", ";
    text += described(sequences_[k].first);
  }
  if (sequences_.size() > named)
    text += " and " + std::to_string(sequences_.size() - named) + " more";
  text += sequences_.size() == 1
              ? " is not in the table and is written as it is; add it to the table"
              : " are not in the table and are written as they are; add them to the table";
  warnings().note(kind, source, line, [] { return std::string(); });
  warnings().retext(kind, std::move(text));
}

void unconvertednotes::checkencoding(const tdocument& doc, std::string_view inputfile) {
  if (doc.notutf8.line == 0 || !utf8keys_ || !told_) return;
  notutf8_ = true;
  warnings().forget(kind);
  warnings().note("not utf-8", doc.source, doc.notutf8.line, [&] {
    const std::string file = inputfile.empty() ? "FILE" : shellword(inputfile);
    const std::string converted = inputfile.empty() ? "FILE-utf8" : shellword(utf8name(inputfile));
    return "the byte " + hexbytes(std::string(1, static_cast<char>(doc.notutf8.byte))) +
           " (column " + std::to_string(doc.notutf8.column) +
           ") is not UTF-8, which the table's keys are: the source is in another encoding, "
           "such as Windows-1252; convert it with iconv -f WINDOWS-1252 -t UTF-8 " +
           file + " > " + converted;
  });
}

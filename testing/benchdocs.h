// The documents and the table the benchmarks measure: a 130-entry table of 2-
// and 3-byte UTF-8 keys, lines of mixed ASCII and UTF-8 text, and the
// adversarial table whose keys all share their later bytes.
#ifndef TESTING_BENCHDOCS_H_
#define TESTING_BENCHDOCS_H_

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "testing/tables.h"
#include "testing/utf8encode.h"

// Latin-1 letters (2 bytes) and arrows (3 bytes).
inline std::vector<std::string> benchkeys() {
  std::vector<std::string> k;
  for (char32_t c = 0xA0; c <= 0xFF; ++c) k.push_back(utf8(c));
  for (char32_t c = 0x2190; c < 0x2190 + 34; ++c) k.push_back(utf8(c));
  return k;
}

inline std::vector<entry> benchtable() {
  const std::vector<std::string> k = benchkeys();
  std::vector<entry> entries;
  for (std::size_t n = 0; n < k.size(); ++n)
    entries.push_back({k[n], static_cast<int>(128 + n % 128)});
  return entries;
}

// `lines` lines of `width` bytes, mostly ASCII: about one character in eight
// is a key, and some are UTF-8 characters that share a key's first bytes
// without being keys. No line begins with "[" and none holds a double quote.
inline std::vector<std::string> benchlines(int lines, std::size_t width) {
  const std::vector<std::string> k = benchkeys();
  std::mt19937 random(48);
  std::vector<std::string> doc;
  for (int l = 0; l < lines; ++l) {
    std::string line;
    while (line.size() < width) {
      const unsigned r = random() % 100;
      std::string piece = r < 12   ? k[random() % k.size()]
                          : r < 15 ? utf8(0x2200 + random() % 64)
                                   : std::string(1, static_cast<char>(' ' + random() % 95));
      if (piece == "\"" || piece == "[") piece = "'";
      if (line.size() + piece.size() > width) break;
      line += piece;
    }
    line.resize(width, ' ');
    doc.push_back(line);
  }
  return doc;
}

// A source of `sections` sections of `lines` body lines of `width` bytes
// each (benchlines), CR LF line ends.
inline std::string benchdocument(int sections, int lines, std::size_t width) {
  const std::vector<std::string> text = benchlines(sections * lines, width);
  std::string doc;
  for (int s = 0; s < sections; ++s) {
    doc += "[Section " + std::to_string(s) + "]\r\n";
    for (int l = 0; l < lines; ++l) doc += text[static_cast<std::size_t>(s * lines + l)] + "\r\n";
  }
  return doc;
}

// About `bytes` bytes of prose as people write it, LF line ends: sections of
// hard-wrapped paragraphs of English words, a few accented letters, Greek
// letters, arrows and typographic quotes and dashes among them, each of which
// the shipped table converts.
inline std::string prosedocument(std::size_t bytes) {
  const std::vector<std::string> words = {
      "the",  "of",      "and",   "to",    "in",   "a",        "is",       "that",
      "for",  "it",      "as",    "with",  "was",  "on",       "be",       "by",
      "this", "which",   "from",  "or",    "are",  "value",    "function", "calculator",
      "list", "strings", "pages", "every", "line", "section",  "number",   "result",
      "café", "naïve",   "π",     "→",     "≈",    "“quoted”", "—",        "α",
      "Σ",    "résumé",  "x²",    "≤",     "…",    "it’s",     "∞",        "µs"};
  std::mt19937 random(7);
  std::string doc;
  for (int section = 0; doc.size() < bytes; ++section) {
    doc += "[Chapter ";
    doc += std::to_string(section);
    doc += "]\n";
    for (int paragraph = 0; paragraph < 6; ++paragraph) {
      std::string line;
      for (int w = 40 + static_cast<int>(random() % 60); w > 0; --w) {
        const std::string& word = words[random() % words.size()];
        if (line.size() + word.size() + 1 > 72) {
          doc += line + "\n";
          line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
      }
      doc += line + "\n\n";
    }
  }
  return doc;
}

// The table file text of `entries`, CR LF line ends: a one-byte replacement
// as its code, any other as a text with every byte outside printable ASCII,
// and the backslash, as "\" and three digits.
inline std::string tabletext(const std::vector<entry>& entries) {
  std::string text;
  for (const entry& e : entries) {
    text += e.key + "\r\n";
    if (e.out.size() == 1) {
      text += std::to_string(static_cast<unsigned char>(e.out[0]));
    } else {
      text += '"';
      for (const char c : e.out) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
          text += c;
        } else {
          const std::string digits = std::to_string(b);
          text += '\\';
          text.append(3 - digits.size(), '0');
          text += digits;
        }
      }
      text += '"';
    }
    text += "\r\n";
  }
  return text;
}

// The adversarial table: `count` - 1 keys "b" followed by 19 "a", then "a"
// (code 200). Every "a" of a text begins many keys' later bytes.
inline std::vector<entry> adversarialtable(int count) {
  std::vector<entry> entries(static_cast<std::size_t>(count - 1), {"b" + std::string(19, 'a'), 1});
  entries.push_back({"a", 200});
  return entries;
}

#endif  // TESTING_BENCHDOCS_H_

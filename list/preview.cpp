#include "list/preview.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "foundation/shown.h"
#include "foundation/utf8.h"
#include "list/listsize.h"
#include "list/listwriter.h"

glyphs glyphsof(const tcvtlist& cvts) {
  glyphs g;
  for (int code = 0; code < 256; ++code) {
    g.width[code] = 1;
    if (code >= 32 && code < 127) {
      g.shown[code] = std::string(1, static_cast<char>(code));
    } else if (code == 31) {
      g.shown[code] = "…";  // the calculator's ellipsis
    } else if (code == 127) {
      g.shown[code] = "▒";
    } else if (code < 32) {
      g.shown[code] = "■";  // a control code shows as a small black box
    } else {
      g.shown[code] = std::to_string(code);
      g.shown[code].insert(0, 1, '\\');
      g.width[code] = g.shown[code].size();
    }
  }
  // The first key in table order for each code wins; later keys only fill
  // codes still shown in the backslash form.
  bool fromkey[256] = {};
  cvts.foreach([&](const tcvt& e) {
    if (e.out.view().size() != 1) return;
    const auto code = static_cast<unsigned char>(e.out.view()[0]);
    if (code < 128 || fromkey[code] || !isutf8symbol(e.inp.view())) return;
    fromkey[code] = true;
    g.shown[code] = std::string(e.inp.view());
    g.width[code] = 1;
  });
  return g;
}

namespace {

// BYTES shows the checksum as a binary integer, in decimal as a calculator
// does after a memory clear (the hex beside it), and the size in bytes,
// which may end in .5.
std::string byteslines(const std::vector<std::string_view>& held, std::size_t memory,
                       listform form) {
  const objectsize size = measure(held);
  char checksum[32];
  std::snprintf(checksum, sizeof checksum, "# %ud (# %Xh)", static_cast<unsigned>(size.crc),
                static_cast<unsigned>(size.crc));
  const std::string bytes = std::to_string(size.nibbles / 2) + (size.nibbles % 2 != 0 ? ".5" : "");
  return "BYTES: " + std::string(checksum) + " " + bytes + "; " + receivers(memory, form) + "\n";
}

// The small font draws letters as capitals, a letter with a mark as its
// base capital.
glyphs smallfont(glyphs g) {
  for (int code = 'a'; code <= 'z'; ++code)
    g.shown[code] = std::string(1, static_cast<char>(code - 32));
  // Codes 192 to 255.
  static constexpr std::string_view latin1[64] = {
      "A", "A", "A", "A", "A", "A", "Æ", "C", "E", "E", "E", "E", "I", "I", "I", "I",
      "Ð", "N", "O", "O", "O", "O", "O", "×", "Ø", "U", "U", "U", "U", "Y", "Þ", "ß",
      "A", "A", "A", "A", "A", "A", "Æ", "C", "E", "E", "E", "E", "I", "I", "I", "I",
      "Ð", "N", "O", "O", "O", "O", "O", "÷", "Ø", "U", "U", "U", "U", "Y", "Þ", "Y"};
  for (int code = 192; code < 256; ++code) {
    g.shown[code] = std::string(latin1[code - 192]);
    g.width[code] = 1;
  }
  return g;
}

// The codes of `s` a screen shows, and the columns they take in the preview.
struct shownline {
  std::size_t codes;
  std::size_t columns;
  bool marked;  // ends with "…"
};

shownline fit(std::string_view s, const glyphs& g, const screen& shown) {
  std::size_t columns = 0;
  if (shown.pixels != nullptr) {
    int x = 0;
    std::size_t k = 0;
    for (; k < s.size(); ++k) {
      const unsigned char code = static_cast<unsigned char>(s[k]);
      if (x + shown.pixels[code] - 1 > screenpixels) break;
      x += shown.pixels[code];
      columns += g.width[code];
    }
    return {k, columns, false};
  }
  // The width, as far as it tells whether the string fits; a string wider
  // than the screen keeps its last column for the cut mark.
  std::size_t total = 0;
  for (std::size_t c = 0; c < s.size() && total <= shown.width; ++c)
    total += g.width[static_cast<unsigned char>(s[c])];
  const bool cut = total > shown.width;
  const std::size_t room = cut ? shown.width - 1 : shown.width;
  std::size_t k = 0;
  for (; k < s.size(); ++k) {
    const unsigned char code = static_cast<unsigned char>(s[k]);
    if (columns + g.width[code] > room) break;
    columns += g.width[code];
  }
  return {k, columns, cut};
}

}  // namespace

std::string preview(const stringlist& list, const glyphs& columns, screen shown, listform form) {
  const glyphs g = shown.pixels != nullptr ? smallfont(columns) : columns;
  // What the calculator holds: the texts themselves, which the list keeps,
  // when the list is held already.
  std::vector<std::string> made;
  std::vector<std::string_view> strings;
  const bool asheld = list.asheld();
  if (!asheld) made.reserve(list.count());
  strings.reserve(list.count());
  list.walk([&](std::span<const liststring> block) {
    for (const liststring& s : block) {
      if (asheld) {
        strings.push_back(s.text);
      } else {
        made.push_back(calculatortext(s.text, form));
      }
    }
  });
  if (!asheld)
    for (const std::string& m : made) strings.emplace_back(m);

  std::vector<shownline> lines;
  lines.reserve(strings.size());
  std::size_t width = shown.width;
  for (const std::string_view s : strings) {
    lines.push_back(fit(s, g, shown));
    width = std::max(width, lines.back().columns);
  }

  // Each code's glyph as up to four bytes, copied whole into its row (none
  // is longer: one character of UTF-8, or "\" and three digits).
  struct cell {
    std::array<char, 4> bytes;
    std::size_t size;
  };
  std::array<cell, 256> cells{};
  for (std::size_t code = 0; code < cells.size(); ++code) {
    cells[code].size = std::min<std::size_t>(g.shown[code].size(), 4);
    std::memcpy(cells[code].bytes.data(), g.shown[code].data(), cells[code].size);
  }
  constexpr std::string_view side = "│";
  constexpr std::string_view mark = "…";
  // A list has thousands of rows: each is written into room made for its
  // longest form, then cut to what it took.
  std::string out;
  const std::string bottom = "└" + repeat("─", width) + "┘\n";
  for (std::size_t first = 0; first < strings.size(); first += pagesize) {
    const std::string label = "─ " + std::to_string(first / pagesize + 1) + " ";
    const std::size_t labelwidth = label.size() - 2;  // "─" is one column of three bytes
    out.append("┌").append(label);
    out.append(repeat("─", width > labelwidth ? width - labelwidth : 0)).append("┐\n");
    for (std::size_t k = first; k < strings.size() && k < first + pagesize; ++k) {
      const shownline& line = lines[k];
      const std::size_t used = line.columns + (line.marked ? 1 : 0);
      const std::size_t pad = width - std::min(width, used);
      const std::size_t at = out.size();
      out.resize(at + 2 * side.size() + 4 * line.codes + mark.size() + pad + 1);
      char* p = out.data() + at;
      std::memcpy(p, side.data(), side.size());
      p += side.size();
      for (std::size_t c = 0; c < line.codes; ++c) {
        const cell& glyph = cells[static_cast<unsigned char>(strings[k][c])];
        std::memcpy(p, glyph.bytes.data(), 4);
        p += glyph.size;
      }
      if (line.marked) {
        std::memcpy(p, mark.data(), mark.size());
        p += mark.size();
      }
      std::memset(p, ' ', pad);
      p += pad;
      std::memcpy(p, side.data(), side.size());
      p += side.size();
      *p++ = '\n';
      out.resize(static_cast<std::size_t>(p - out.data()));
    }
    out.append(bottom);
  }
  return out.append(byteslines(strings, memoryneeded(list, form), form));
}

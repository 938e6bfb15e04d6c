#include "source/manpage.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/runerror.h"
#include "foundation/utf8.h"
#include "source/encoding.h"
#include "source/linechecks.h"

namespace {

constexpr char backspace = '\x08';
constexpr char escape = '\x1B';
// groff's hyphen, which it writes where it breaks a word in UTF-8.
constexpr std::string_view hyphen = "\xE2\x80\x90";

// Where the escape sequence at `k` of `text` ends: a control sequence (ESC
// "[", parameters, a final byte from "@" to "~"), an operating-system command
// (ESC "]" up to BEL or ESC "\"), or ESC and one byte.
std::size_t afterescape(std::string_view text, std::size_t k) {
  if (k + 1 >= text.size()) return text.size();
  if (text[k + 1] == '[') {
    for (k += 2; k < text.size(); ++k)
      if (text[k] >= '@' && text[k] <= '~') return k + 1;
    return k;
  }
  if (text[k + 1] == ']') {
    for (k += 2; k < text.size(); ++k) {
      if (text[k] == '\a') return k + 1;
      if (text[k] == escape && k + 1 < text.size() && text[k + 1] == '\\') return k + 2;
    }
    return k;
  }
  return k + 2;
}

// `raw` as a screen shows it: an overstrike keeps the character struck over
// ("X\bX" is bold, "_\bX" and "X\b_" underlined), escape sequences go, and
// a tab is blanks to the next multiple of 8 columns (col -b writes them).
std::string plain(std::string_view raw) {
  std::string out;
  std::size_t column = 0;
  for (std::size_t k = 0; k < raw.size();) {
    if (raw[k] == escape) {
      k = afterescape(raw, k);
      continue;
    }
    const char c = raw[k++];
    if (c == '\t') {
      const std::size_t next = (column / 8 + 1) * 8;
      out.append(next - column, ' ');
      column = next;
      continue;
    }
    if (c != backspace) {
      out += c;
      if (!iscontinuation(static_cast<unsigned char>(c))) ++column;
      continue;
    }
    if (out.empty()) continue;
    std::size_t at = out.size() - 1;
    while (at > 0 && iscontinuation(static_cast<unsigned char>(out[at]))) --at;
    const std::string struck = out.substr(at);
    out.erase(at);
    --column;
    if (k < raw.size() && raw[k] == '_' && struck != "_") {
      out += struck;
      ++column;
      ++k;
    }
  }
  return out;
}

// The columns `text` takes, a UTF-8 character one.
std::size_t columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return !iscontinuation(static_cast<unsigned char>(c));
  }));
}

std::string_view trimmed(std::string_view line) {
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// The name and section that a running header begins and ends with ("LS(1)
// User Commands LS(1)" gives "LS(1)"), or empty when `line` is none.
std::string_view titlename(std::string_view line) {
  line = trimmed(line);
  const std::string_view name = line.substr(0, line.find(' '));
  const std::size_t open = name.find('(');
  if (open == 0 || open == std::string_view::npos || name.front() == '[' || name.back() != ')' ||
      line.size() <= 2 * name.size() || !line.ends_with(name))
    return {};
  const std::string_view section = name.substr(open + 1, name.size() - open - 2);
  if (section.empty() || section[0] < '0' || section[0] > '9') return {};
  for (const char c : section)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return {};
  return name;
}

// True when `line` is a section heading: at the left edge, with capitals and
// no small letters.
bool isheading(std::string_view line) {
  return !line.empty() && line[0] != ' ' &&
         std::none_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
         std::any_of(line.begin(), line.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool blankline(std::string_view line) { return line.find_first_not_of(' ') == line.npos; }

// True when the byte before `end` of `text` is a letter, or part of a
// character beyond ASCII.
bool letterbefore(std::string_view text, std::size_t end) {
  if (end == 0) return false;
  const auto b = static_cast<unsigned char>(text[end - 1]);
  return b >= 0x80 || std::isalpha(b) != 0;
}

// A line of the source as a screen shows it: its indent, its text after the
// indent without trailing blanks, and the columns of the whole.
struct manline {
  long number = 0;
  std::size_t indent = 0;
  std::string text;
  std::size_t width = 0;
};

manline makeline(long number, std::string_view shown) {
  manline line;
  line.number = number;
  std::size_t k = 0;
  while (k < shown.size() && shown[k] == ' ') ++k;
  line.indent = k;
  line.text = trimmed(shown.substr(k));
  line.width = line.text.empty() ? 0 : line.indent + columns(line.text);
  return line;
}

class manreader {
 public:
  manreader(textfile& inf, lineshaper& shape) : inf_(inf), shape_(shape) {
    doc_.source = inf.shownname();
  }

  tdocument read() {
    readlines();
    dropframe();
    // Without a running header, which spans the page, the widest line.
    const bool framed = width_ != 0;
    bool based = false;
    for (const manline& line : lines_) {
      if (!framed) width_ = std::max(width_, line.width);
      ascii_ = ascii_ && std::all_of(line.text.begin(), line.text.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      if (!based && !line.text.empty() && !heading(line)) base_ = line.indent;
      based = based || (!line.text.empty() && !heading(line));
    }
    for (std::size_t k = 0; k < lines_.size();) {
      if (heading(lines_[k])) {
        startsection(lines_[k].text, lines_[k].number);
        ++k;
        continue;
      }
      std::size_t end = k;
      while (end < lines_.size() && !heading(lines_[end])) ++end;
      if (section_ == nullptr && std::any_of(lines_.begin() + static_cast<std::ptrdiff_t>(k),
                                             lines_.begin() + static_cast<std::ptrdiff_t>(end),
                                             [](const manline& l) { return !l.text.empty(); }))
        startsection(documentname(inf_.name()), 0);
      if (section_ != nullptr) body(k, end);
      k = end;
    }
    if (section_ != nullptr) endsection();
    return std::move(doc_);
  }

 private:
  // Every line, as a screen shows it; its bytes are looked at for their
  // encoding, and what it shows for control bytes. A man page is read whole,
  // as a Markdown source is, and no larger.
  void readlines() {
    encodingcheck encoding(doc_);
    inf_.skipbom();
    std::size_t total = 0;
    std::string raw;
    while (!inf_.eof()) {
      const long number = inf_.nextline();
      bool controls = false;
      raw.clear();
      inf_.readpieces([&](std::string_view piece, const byteclasses& classes) {
        if (classes.high || encoding.pending()) encoding.add(piece, number);
        controls = controls || classes.control;
        raw.append(piece);
        total += piece.size();
        if (total > largestsource) {
          stop(listfull, stopsite::largemanpage,
               {.name = doc_.source,
                .line = number,
                .text = "is more man page than a list holds: more than " +
                        std::to_string(largestsource) + " bytes"});
        }
      });
      encoding.endline(number);
      const std::string shown = controls ? plain(raw) : raw;
      if (controls) checkcontrols(doc_, number, shown, shape_.paragraphs());
      lines_.push_back(makeline(number, shown));
    }
    noteearlyend(doc_, inf_);
  }

  // The running header is no body text, nor the footer that ends in its
  // name, on every page man made: they become empty lines. The header spans
  // the width man fills lines to, which a line too long to break exceeds.
  void dropframe() {
    const auto first = std::find_if(lines_.begin(), lines_.end(),
                                    [](const manline& l) { return !l.text.empty(); });
    if (first == lines_.end() || first->indent != 0) return;
    const std::string name(titlename(first->text));
    if (name.empty()) return;
    width_ = first->width;
    for (manline& line : lines_)
      if (line.indent == 0 && line.text.ends_with(name)) line.text.clear();
  }

  bool heading(const manline& line) const { return line.indent == 0 && isheading(line.text); }

  void startsection(std::string_view name, long line) {
    if (section_ != nullptr) endsection();
    if (name.size() > maxline) notecut(doc_, line, name.substr(0, maxline));
    section_ = std::make_unique<tindex>();
    section_->info.assign(name);
    sectionline_ = line;
    gap_ = false;
    levels_.assign(1, base_);
  }
  void endsection() {
    doc_.indexlist.append(std::move(section_), doc_.source, inf_.line());
    doc_.sectionline.push_back(sectionline_);
  }

  // The body lines [from, to) of a section: paragraphs, one empty line
  // between blocks.
  void body(std::size_t from, std::size_t to) {
    indents_.clear();
    for (std::size_t k = from; k < to; ++k)
      if (!lines_[k].text.empty()) indents_.insert(lines_[k].indent);
    for (std::size_t k = from; k < to;) {
      const manline& line = lines_[k];
      if (line.text.empty()) {
        gap_ = true;
        ++k;
        continue;
      }
      if (gap_ && section_->lines > 0) add({}, line.number);
      gap_ = false;
      if (line.indent < base_) {
        // A subsection heading.
        levels_.assign(1, base_);
        emit(line.text, 0, line.number);
        ++k;
        continue;
      }
      std::size_t indent = line.indent;
      std::string_view first = line.text;
      if (const std::size_t at = tagsplit(k, to); at != 0) {
        emit(line.text.substr(0, line.text.find(' ')), level(indent), line.number);
        indent += columns(first.substr(0, at));
        first.remove_prefix(at);
      }
      k = paragraph(first, indent, k, to);
    }
  }

  // Where the description begins in line k, when the line is an option's tag
  // and its description (the tag, two blanks or more, and the description at
  // an indent of the section's lines), else 0. The description goes on in
  // the next line, or the next line is a tag and description alike, or the
  // block ends: a filled line whose blanks happen to reach an indent is not
  // taken for one.
  std::size_t tagsplit(std::size_t k, std::size_t to) const {
    const std::size_t at = descriptionat(lines_[k]);
    if (at == 0) return 0;
    const std::size_t column = lines_[k].indent + columns(lines_[k].text.substr(0, at));
    if (k + 1 == to || lines_[k + 1].text.empty()) return at;
    const manline& next = lines_[k + 1];
    if (next.indent == column) return at;
    const std::size_t nextat = descriptionat(next);
    return next.indent == lines_[k].indent && nextat != 0 &&
                   next.indent + columns(next.text.substr(0, nextat)) == column
               ? at
               : 0;
  }

  // Where the text after the first word of `line` begins, when two blanks
  // or more come before it (one after an option that fills the room, as
  // "--zero end each") and it begins at an indent of the section's lines
  // deeper than the line's; else 0.
  std::size_t descriptionat(const manline& line) const {
    const std::size_t blank = line.text.find(' ');
    if (blank == std::string::npos || blank == 0) return 0;
    const std::size_t at = line.text.find_first_not_of(' ', blank);
    if (at - blank < 2 && line.text[0] != '-') return 0;
    return indents_.contains(line.indent + columns(std::string_view(line.text).substr(0, at))) ? at
                                                                                               : 0;
  }

  // The paragraph that begins with `first`, at `indent`, in line k: the
  // lines after it at the same indent that man filled are joined to it.
  // Gives the line after it.
  std::size_t paragraph(std::string_view first, std::size_t indent, std::size_t k, std::size_t to) {
    std::string text = squeezed(first);
    std::size_t next = k + 1;
    for (; next < to && lines_[next].indent == indent && !lines_[next].text.empty() &&
           filled(lines_[next - 1], lines_[next]) && tagsplit(next, to) == 0;
         ++next)
      join(text, squeezed(lines_[next].text));
    emit(text, level(indent), lines_[k].number);
    return next;
  }

  // True when man broke `line` because `next`'s first word did not fit.
  bool filled(const manline& line, const manline& next) const {
    if (line.text.ends_with(hyphen)) return true;
    const std::string_view word = std::string_view(next.text).substr(0, next.text.find(' '));
    return line.width + 1 + columns(word) > width_;
  }

  // Joins `more` to `text` after a blank, or to a word hyphenated at its end.
  // man hyphenates with groff's hyphen in UTF-8, with "-" in ASCII: there a
  // "-" between letters of one case ("speci-fied", "FOR-MAT") is man's,
  // between two cases ("non-ASCII") the word's own, as any in UTF-8 is.
  void join(std::string& text, std::string_view more) const {
    if (text.ends_with(hyphen) && letterbefore(text, text.size() - hyphen.size())) {
      text.resize(text.size() - hyphen.size());
    } else if (text.ends_with('-') && letterbefore(text, text.size() - 1)) {
      const auto before = static_cast<unsigned char>(text[text.size() - 2]);
      const auto after = static_cast<unsigned char>(more[0]);
      if (ascii_ && std::isalpha(after) != 0 &&
          (std::islower(before) != 0) == (std::islower(after) != 0))
        text.pop_back();
    } else {
      text += ' ';
    }
    text.append(more);
  }

  // `text` with each run of blanks one blank: man justifies its lines and
  // sets sentences apart, which a screen of 17 columns has no room for.
  static std::string squeezed(std::string_view text) {
    std::string out;
    for (const char c : text)
      if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
  }

  // The level of a paragraph at `indent`: one for each deeper indent it is
  // inside, since the last shallower one.
  std::size_t level(std::size_t indent) {
    while (levels_.size() > 1 && levels_.back() > indent) levels_.pop_back();
    if (levels_.back() < indent) levels_.push_back(indent);
    return levels_.size() - 1;
  }

  // A paragraph to the shaper, two blanks a level before each of its lines.
  void emit(std::string_view text, std::size_t level, long number) {
    const std::string pad(2 * level, ' ');
    line_ = number;
    shape_.begin(number, {.indent = pad});
    shape_.add(pad + std::string(text), store_);
    shape_.end(store_);
  }

  void add(std::string_view piece, long number) { doc_.addbody(*section_, piece, number, number); }

  textfile& inf_;
  lineshaper& shape_;
  tdocument doc_;
  std::vector<manline> lines_;
  // The columns man fills its lines to; the indent of the body; whether the
  // source is all ASCII.
  std::size_t width_ = 0;
  std::size_t base_ = 0;
  bool ascii_ = true;
  std::unique_ptr<tindex> section_;
  long sectionline_ = 0;
  long line_ = 0;
  // True after an empty line, so that the next block is set apart.
  bool gap_ = false;
  // The indents of the section's lines, and those the paragraph being read
  // is inside.
  std::set<std::size_t> indents_;
  std::vector<std::size_t> levels_;
  const storeline store_ = [this](std::string_view piece) { add(piece, line_); };
};

// The lines of `start` as a screen shows them, up to a Ctrl-Z; a last line
// without its end too.
std::vector<std::string> shownlines(std::string_view start) {
  start = start.substr(0, start.find('\x1A'));
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < start.size();) {
    const std::size_t end = std::min(start.find_first_of("\r\n", from), start.size());
    lines.push_back(plain(start.substr(from, end - from)));
    from = end + 1;
  }
  return lines;
}

}  // namespace

bool ismanpage(std::string_view start) {
  const std::vector<std::string> lines = shownlines(start);
  auto k = std::find_if_not(lines.begin(), lines.end(), blankline);
  if (k == lines.end() || titlename(*k).empty()) return false;
  k = std::find_if_not(k + 1, lines.end(), blankline);
  return k != lines.end() && isheading(*k);
}

tdocument readmanpage(textfile& inf, lineshaper& shape) { return manreader(inf, shape).read(); }

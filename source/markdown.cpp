#include "source/markdown.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/process.h"
#include "foundation/runerror.h"
#include "foundation/tlist.h"
#include "foundation/warnings.h"
#include "source/encoding.h"
#include "source/html.h"
#include "source/linechecks.h"

namespace {

// The parser's memory: exhausted, it stops the run with 203 as every record
// does.
void* checked(void* p) {
  if (p == nullptr) outofmemorystop();
  return p;
}
void* parsecalloc(std::size_t n, std::size_t size) { return checked(std::calloc(n, size)); }
void* parserealloc(void* p, std::size_t size) { return checked(std::realloc(p, size)); }
cmark_mem parsermemory = {parsecalloc, parserealloc, std::free};

// The text of a source whose lines end in LF, a leading YAML front matter
// turned into empty lines so that every line keeps its number. Its bytes are
// looked at for their encoding and its lines for control bytes as they are
// read, as every source's are (`tabsexpanded` when the shaper turns tabs
// into blanks).
std::string sourcetext(textfile& inf, encodingcheck& encoding, const tdocument& doc,
                       bool tabsexpanded) {
  std::string text;
  std::vector<std::size_t> starts;
  inf.skipbom();
  while (!inf.eof()) {
    starts.push_back(text.size());
    const long number = inf.nextline();
    bool controls = false;
    inf.readpieces([&](std::string_view piece, const byteclasses& classes) {
      if (classes.high || encoding.pending()) encoding.add(piece, number);
      controls = controls || classes.control;
      text.append(piece);
      // Refused before its parse takes a hundred times its size.
      if (text.size() > largestsource) {
        stop(listfull, stopsite::largemarkdown,
             {.name = doc.source,
              .line = number,
              .text = "is more Markdown than a list holds: more than " +
                      std::to_string(largestsource) + " bytes"});
      }
    });
    encoding.endline(number);
    if (controls)
      checkcontrols(doc, number, std::string_view(text).substr(starts.back()), tabsexpanded);
    text += '\n';
  }
  noteearlyend(doc, inf);
  const auto line = [&](std::size_t k) {
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] - 1 : text.size() - 1;
    return std::string_view(text).substr(starts[k], end - starts[k]);
  };
  if (starts.empty() || line(0) != "---") return text;
  for (std::size_t k = 1; k < starts.size(); ++k) {
    if (line(k) != "---" && line(k) != "...") continue;
    const std::size_t end = starts[k] + line(k).size();
    for (std::size_t at = 0; at < end; ++at)
      if (text[at] != '\n') text[at] = ' ';
    break;
  }
  return text;
}

// The parser gives every row of a table as many cells as its header has,
// and takes time and memory for each: a table wider than any screen shows,
// or of more cells than a list could show, is read as the text it is
// written in, a backslash before its delimiter row (the "|---|---|" under
// its header) making that row plain.
constexpr std::size_t widesttable = 64;
constexpr std::size_t mosttablecells = std::size_t{1} << 18;

// The columns of `row` when it is a table's delimiter row ("|", and cells of
// "-" with ":" and blanks), else 0.
std::size_t delimitercolumns(std::string_view row) {
  const std::size_t first = row.find_first_not_of(" \t");
  const std::size_t last = row.find_last_not_of(" \t");
  if (first == std::string_view::npos || row.find('|') == std::string_view::npos) return 0;
  row = row.substr(first, last - first + 1);
  if (row.front() == '|') row.remove_prefix(1);
  if (!row.empty() && row.back() == '|') row.remove_suffix(1);
  std::size_t columns = 0;
  for (std::size_t from = 0;; ++columns) {
    const std::size_t bar = std::min(row.find('|', from), row.size());
    const std::string_view cell = row.substr(from, bar - from);
    if (cell.find('-') == std::string_view::npos ||
        cell.find_first_not_of(" \t:-") != std::string_view::npos)
      return 0;
    if (bar == row.size()) return columns + 1;
    from = bar + 1;
  }
}

// Makes the tables of `text` too large to parse plain text, warning of the
// first; their lines keep their numbers. Lines in fenced code are not
// looked at.
void boundtables(std::string& text, const tdocument& doc) {
  std::vector<std::size_t> plain;
  bool fenced = false;
  bool after = false;  // the line before is not blank
  std::size_t at = 0;
  long number = 1;
  const auto lineat = [&](std::size_t from) {
    return std::string_view(text).substr(from, text.find('\n', from) - from);
  };
  while (at < text.size()) {
    const std::string_view line = lineat(at);
    // A quote's or an item's marks and indent come before a table of its own.
    const std::size_t inner = std::min(line.find_first_not_of(" >"), line.size());
    const std::string_view content = line.substr(inner);
    if (content.starts_with("```") || content.starts_with("~~~")) fenced = !fenced;
    const std::size_t columns = fenced || !after ? 0 : delimitercolumns(content);
    std::size_t next = at + line.size() + 1;
    if (columns > 0) {
      std::size_t rows = 0;
      for (std::size_t row = next; row < text.size(); row += lineat(row).size() + 1) {
        if (lineat(row).find_first_not_of(" \t") == std::string_view::npos) break;
        ++rows;
      }
      if (columns > widesttable || columns * (rows + 1) > mosttablecells) {
        plain.push_back(at + inner);
        warnings().note("large table", doc.source, number, [&] {
          return "a table of " + std::to_string(columns) + " columns and " + std::to_string(rows) +
                 " rows is more than a calculator shows: it is read as "
                 "the text it is written in";
        });
      }
    }
    after = content.find_first_not_of(" \t") != std::string_view::npos;
    at = next;
    ++number;
  }
  for (auto k = plain.rbegin(); k != plain.rend(); ++k) text.insert(*k, 1, '\\');
}

// The text of inline nodes: marks dropped, a link its text (or without one
// its address), an image its text in brackets (if any), a tag of HTML what it shows
// (source/html.h); a hard break is an LF. The parser's iterator walks them,
// not a recursion: marks nest as deep as a paragraph is long.
void inlinetext(cmark_node* node, std::string& out, std::string_view source) {
  const std::unique_ptr<cmark_iter, void (*)(cmark_iter*)> walk(cmark_iter_new(node),
                                                                cmark_iter_free);
  // Where the text of each link being walked begins.
  std::vector<std::size_t> links;
  std::vector<std::size_t> images;
  for (cmark_event_type event; (event = cmark_iter_next(walk.get())) != CMARK_EVENT_DONE;) {
    cmark_node* n = cmark_iter_get_node(walk.get());
    if (n == node) continue;
    switch (cmark_node_get_type(n)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
        out += cmark_node_get_literal(n);
        break;
      case CMARK_NODE_SOFTBREAK:
        out += ' ';
        break;
      case CMARK_NODE_LINEBREAK:
        out += '\n';
        break;
      case CMARK_NODE_LINK:
        if (event == CMARK_EVENT_ENTER) {
          links.push_back(out.size());
          break;
        }
        if (out.size() == links.back() && cmark_node_get_url(n) != nullptr)
          out += cmark_node_get_url(n);
        links.pop_back();
        break;
      case CMARK_NODE_IMAGE:
        // Its text in brackets, if it has any.
        if (event == CMARK_EVENT_ENTER) {
          images.push_back(out.size());
          break;
        }
        if (out.size() > images.back()) {
          out.insert(images.back(), 1, '[');
          out += ']';
        }
        images.pop_back();
        break;
      case CMARK_NODE_HTML_INLINE:
        out += htmltagtext(cmark_node_get_literal(n), source, cmark_node_get_start_line(n));
        break;
      default:
        // The marks, whose text their children give.
        break;
    }
  }
}

bool istype(cmark_node* node, std::string_view type) {
  const char* name = cmark_node_get_type_string(node);
  return name != nullptr && type == name;
}

// Walks the blocks of a parsed document into sections.
class markdownreader {
 public:
  markdownreader(textfile& inf, lineshaper& shape) : inf_(inf), shape_(shape) {
    doc_.source = inf.shownname();
  }

  tdocument read() {
    encodingcheck encoding(doc_);
    std::string text = sourcetext(inf_, encoding, doc_, shape_.paragraphs());
    boundtables(text, doc_);
    cmark_gfm_core_extensions_ensure_registered();
    const std::unique_ptr<cmark_parser, void (*)(cmark_parser*)> parser(
        cmark_parser_new_with_mem(CMARK_OPT_DEFAULT, &parsermemory), cmark_parser_free);
    for (const char* name : {"table", "autolink", "strikethrough"})
      if (cmark_syntax_extension* e = cmark_find_syntax_extension(name))
        cmark_parser_attach_syntax_extension(parser.get(), e);
    cmark_parser_feed(parser.get(), text.data(), text.size());
    const std::unique_ptr<cmark_node, void (*)(cmark_node*)> root(cmark_parser_finish(parser.get()),
                                                                  cmark_node_free);
    for (cmark_node* n = cmark_node_first_child(root.get()); n != nullptr; n = cmark_node_next(n)) {
      if (cmark_node_get_type(n) == CMARK_NODE_HEADING) {
        std::string name;
        inlinetext(n, name, doc_.source);
        std::replace(name.begin(), name.end(), '\n', ' ');
        startsection(name, cmark_node_get_start_line(n));
        continue;
      }
      // HTML may begin with a heading, or hold no text at all.
      if (cmark_node_get_type(n) != CMARK_NODE_HTML_BLOCK) opensection();
      block(n, "", "");
    }
    if (section_ != nullptr) endsection(false);
    return std::move(doc_);
  }

 private:
  void startsection(std::string_view name, long line) {
    // A heading with nothing under it before the next leads into that one.
    if (section_ != nullptr) endsection(section_->lines == 0);
    if (name.size() > maxline) notecut(doc_, line, name.substr(0, maxline));
    section_ = std::make_unique<tindex>();
    section_->info.assign(name);
    sectionline_ = line;
    gap_ = false;
  }
  // The section of what comes before the first heading, once there is some.
  void opensection() {
    if (section_ == nullptr) startsection(documentname(inf_.textname()), 0);
  }
  void endsection(bool leadsin) {
    doc_.indexlist.append(std::move(section_), doc_.source, line_);
    doc_.sectionline.push_back(sectionline_);
    doc_.leadsin.push_back(leadsin ? 1 : 0);
  }

  // One empty line before every block of a section but its first.
  void separate(long line) {
    if (gap_ && section_->lines > 0) add({}, line);
    gap_ = false;
  }

  // A block, its first line after `first` and the others after `rest`.
  void block(cmark_node* n, const std::string& first, const std::string& rest) {
    const long line = cmark_node_get_start_line(n);
    switch (cmark_node_get_type(n)) {
      case CMARK_NODE_PARAGRAPH:
      case CMARK_NODE_HEADING: {
        std::string text;
        inlinetext(n, text, doc_.source);
        paragraph(text, line, first, rest, false);
        break;
      }
      case CMARK_NODE_CODE_BLOCK: {
        std::string code = cmark_node_get_literal(n);
        if (!code.empty() && code.back() == '\n') code.pop_back();
        paragraph(code, line + 1, first, rest, true);
        break;
      }
      case CMARK_NODE_THEMATIC_BREAK:
        rule(line);
        break;
      case CMARK_NODE_HTML_BLOCK:
        html(readhtml(cmark_node_get_literal(n), doc_.source, line), first, rest);
        break;
      case CMARK_NODE_BLOCK_QUOTE:
        if (depth_ == deepest) {
          flattened(n, first, rest);
          break;
        }
        children(n, first + "> ", rest + "> ");
        break;
      case CMARK_NODE_LIST: {
        if (depth_ == deepest) {
          flattened(n, first, rest);
          break;
        }
        std::vector<cmark_node*> items;
        for (cmark_node* item = cmark_node_first_child(n); item != nullptr;
             item = cmark_node_next(item))
          items.push_back(item);
        // A tight list sets nothing apart inside its items.
        const bool tight = cmark_node_get_list_tight(n) != 0;
        list(items, cmark_node_get_list_type(n) == CMARK_BULLET_LIST, cmark_node_get_list_start(n),
             line, first, rest, [&](cmark_node* item, const std::string& f, const std::string& r) {
               children(item, f, r, tight);
             });
        break;
      }
      default:
        if (istype(n, "table")) {
          separate(line);
          std::vector<std::vector<std::string>> rows;
          std::vector<long> lines;
          for (cmark_node* row = cmark_node_first_child(n); row != nullptr;
               row = cmark_node_next(row)) {
            std::vector<std::string>& cells = rows.emplace_back();
            for (cmark_node* cell = cmark_node_first_child(row); cell != nullptr;
                 cell = cmark_node_next(cell))
              inlinetext(cell, cells.emplace_back(), doc_.source);
            lines.push_back(cmark_node_get_start_line(row));
          }
          table(rows, lines, first, rest);
        }
        // What else a reader of text has no use for.
        break;
    }
    gap_ = true;
  }

  // A table: each row its cells joined by " | " where every row so fits the
  // width; else each row after the header a cell a line, "Header: value",
  // an empty line between rows, as a narrow screen reads it best.
  void table(std::vector<std::vector<std::string>>& rows, const std::vector<long>& lines,
             const std::string& first, const std::string& rest) {
    for (std::vector<std::string>& cells : rows)
      for (std::string& cell : cells) std::replace(cell.begin(), cell.end(), '\n', ' ');
    const auto joined = [&](std::size_t r) {
      std::string text;
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        if (c > 0) text += " | ";
        text += rows[r][c];
      }
      return text;
    };
    // A row's first line holds `first` and has the room the others have.
    bool fits = true;
    for (std::size_t r = 0; r < rows.size() && fits; ++r)
      fits = shape_.fits((r == 0 ? first : rest) + joined(r) + rest);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (fits) {
        emitlines(joined(r), lines[r], first, rest, false);
        continue;
      }
      if (r == 0) continue;
      if (r > 1) add({}, lines[r]);
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const std::string& head = c < rows[0].size() ? rows[0][c] : std::string();
        const std::string& value = rows[r][c];
        std::string text = head;
        if (!head.empty()) text += value.empty() ? ":" : ": ";
        text += value;
        emitlines(text, lines[r], r == 1 && c == 0 ? first : rest, rest, false);
      }
    }
  }

  // A paragraph's lines (a code block's when `code`), set apart.
  void paragraph(std::string_view text, long line, const std::string& first,
                 const std::string& rest, bool code) {
    separate(line);
    emitlines(text, line, first, rest, code);
  }

  void rule(long line) {
    separate(line);
    add({}, line);
  }

  // The items of a list, each read by `read(item, first, rest)` after its
  // marker ("- ", or its number), its other lines two blanks further in.
  template <class Item, class Read>
  void list(const std::vector<Item>& items, bool bullet, int number, long line,
            const std::string& first, const std::string& rest, Read&& read) {
    separate(line);
    bool firstitem = true;
    for (const Item& item : items) {
      const std::string marker = bullet ? "- " : std::to_string(number++) + ". ";
      // Items follow one another without an empty line.
      if (!firstitem) gap_ = false;
      read(item, (firstitem ? first : rest) + marker, rest + "  ");
      firstitem = false;
    }
    gap_ = true;
  }

  // The blocks of HTML (source/html.h), read as the Markdown blocks they
  // are like; a heading outside lists and quotes starts a section. An item's
  // blocks are tight.
  void html(const std::vector<htmlblock>& blocks, const std::string& first, const std::string& rest,
            bool tight = false) {
    bool firstblock = true;
    for (const htmlblock& b : blocks) {
      if (b.what == htmlblock::kind::heading && depth_ == 0) {
        startsection(b.text, b.line);
        continue;
      }
      opensection();
      if (tight) gap_ = false;
      const std::string& lead = firstblock ? first : rest;
      firstblock = false;
      switch (b.what) {
        case htmlblock::kind::heading:
        case htmlblock::kind::paragraph:
        case htmlblock::kind::code:
          paragraph(b.text, b.line, lead, rest, b.what == htmlblock::kind::code);
          break;
        case htmlblock::kind::rule:
          rule(b.line);
          break;
        case htmlblock::kind::list:
          list(b.parts, !b.numbered, b.start, b.line, lead, rest,
               [&](const htmlblock& item, const std::string& f, const std::string& r) {
                 ++depth_;
                 html(item.parts, f, r, true);
                 --depth_;
               });
          break;
        case htmlblock::kind::quote:
          ++depth_;
          html(b.parts, lead + "> ", rest + "> ");
          --depth_;
          break;
        case htmlblock::kind::table: {
          // As a Markdown table is.
          separate(b.line);
          std::vector<std::vector<std::string>> rows;
          std::vector<long> lines;
          for (const htmlblock& row : b.parts) {
            std::vector<std::string>& cells = rows.emplace_back();
            for (const htmlblock& cell : row.parts) cells.push_back(cell.text);
            lines.push_back(row.line);
          }
          table(rows, lines, lead, rest);
          break;
        }
        case htmlblock::kind::item:
          break;
      }
      gap_ = true;
    }
  }

  // The blocks inside a list item or a quote: the first after `first`.
  void children(cmark_node* n, const std::string& first, const std::string& rest,
                bool tight = false) {
    ++depth_;
    bool firstchild = true;
    for (cmark_node* c = cmark_node_first_child(n); c != nullptr; c = cmark_node_next(c)) {
      if (tight) gap_ = false;
      block(c, firstchild ? first : rest, rest);
      firstchild = false;
    }
    --depth_;
  }

  // The blocks of a quote or a list nested `deepest` levels deep, read as
  // at that depth: its quotes and items add no marks, and the parser's
  // iterator walks them, not a recursion as deep as the nesting.
  void flattened(cmark_node* n, const std::string& first, const std::string& rest) {
    warnings().note("deep nesting", doc_.source, cmark_node_get_start_line(n), [] {
      return "quotes or lists are nested more than " + std::to_string(deepest) +
             " deep: the deeper ones are read as at that depth, without their marks";
    });
    const std::unique_ptr<cmark_iter, void (*)(cmark_iter*)> walk(cmark_iter_new(n),
                                                                  cmark_iter_free);
    bool firstblock = true;
    for (cmark_event_type event; (event = cmark_iter_next(walk.get())) != CMARK_EVENT_DONE;) {
      cmark_node* c = cmark_iter_get_node(walk.get());
      const cmark_node_type type = cmark_node_get_type(c);
      if (event != CMARK_EVENT_ENTER || type == CMARK_NODE_BLOCK_QUOTE || type == CMARK_NODE_LIST ||
          type == CMARK_NODE_ITEM)
        continue;
      block(c, firstblock ? first : rest, rest);
      firstblock = false;
      // Its inlines, rows and cells are the block's own.
      cmark_iter_reset(walk.get(), c, CMARK_EVENT_EXIT);
    }
  }

  // Each line of `text` to the shaper, from source line `line` on.
  void emitlines(std::string_view text, long line, const std::string& first,
                 const std::string& rest, bool code) {
    bool firstline = true;
    for (std::size_t from = 0;; ++line) {
      const std::size_t end = std::min(text.find('\n', from), text.size());
      const std::string linetext =
          (firstline ? first : rest) + std::string(text.substr(from, end - from));
      firstline = false;
      line_ = line;
      if (linetext.empty()) {
        add({}, line);
      } else {
        shape_.begin(line, {.indent = rest, .split = code});
        shape_.add(linetext, store_);
        shape_.end(store_);
      }
      if (end == text.size()) break;
      from = end + 1;
    }
  }

  void add(std::string_view piece, long number) { doc_.addbody(*section_, piece, number, number); }

  textfile& inf_;
  lineshaper& shape_;
  tdocument doc_;
  std::unique_ptr<tindex> section_;
  long sectionline_ = 0;
  long line_ = 0;
  // True once a block ended, so that the next is set apart.
  bool gap_ = false;
  // How many quotes and list items the block being read is inside; the
  // most that add their marks.
  int depth_ = 0;
  static constexpr int deepest = 100;
  const storeline store_ = [this](std::string_view piece) { add(piece, line_); };
};

}  // namespace

bool ismarkdownname(std::string_view name) {
  std::string lower(name.substr(name.rfind('/') + 1));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.ends_with(".md") || lower.ends_with(".markdown");
}

tdocument readmarkdown(textfile& inf, lineshaper& shape) {
  return markdownreader(inf, shape).read();
}

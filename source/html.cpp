/*
 * Parses a fragment of HTML with Gumbo and turns the tree into a list of blocks, or into plain
 * text for a piece of markup inside a line. Each entry point builds the tree, which lives until
 * the function returns, and a walker that reads it. The walker recurses through containers to find
 * the blocks and, for the text inside them, uses a loop with its own stack. Content that cannot be
 * shown as text is reported as a warning under the source's name, with lines counted from the one
 * the caller gives.
 */
#include "source/html.h"

#include <gumbo.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "foundation/process.h"
#include "foundation/warnings.h"

namespace {

// The parser's memory: exhausted, it stops the run with 203 as every record
// does.
void* parsealloc(void*, std::size_t size) {
  void* p = std::malloc(size);
  // malloc may return null for a size of 0 without having failed, so only a larger request stops
  // the run.
  if (p == nullptr && size > 0) outofmemorystop();
  return p;
}
void parsefree(void*, void* p) { std::free(p); }

// The node's data is a union, so the tag may be read only from elements and templates. Text gets
// the unknown tag, which inside() counts as part of a paragraph.
GumboTag tagof(const GumboNode* n) {
  return n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE ? n->v.element.tag
                                                                         : GUMBO_TAG_UNKNOWN;
}

// Content that is not text: left out with a warning.
bool nottext(GumboTag t) {
  switch (t) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA:
      return true;
    default:
      return false;
  }
}

// A page's head, and text meant for other readers: left out silently.
bool unread(GumboTag t) {
  switch (t) {
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_META:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_NOFRAMES:
      return true;
    default:
      return false;
  }
}

// Elements that stand inside a paragraph; any other begins a block.
bool inside(GumboTag t) {
  switch (t) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_ABBR:
    case GUMBO_TAG_B:
    case GUMBO_TAG_BDI:
    case GUMBO_TAG_BDO:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_CITE:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_DATA:
    case GUMBO_TAG_DEL:
    case GUMBO_TAG_DFN:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_I:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INS:
    case GUMBO_TAG_KBD:
    case GUMBO_TAG_LABEL:
    case GUMBO_TAG_MARK:
    case GUMBO_TAG_NOBR:
    case GUMBO_TAG_Q:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SAMP:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_TIME:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U:
    case GUMBO_TAG_VAR:
    case GUMBO_TAG_WBR:
    case GUMBO_TAG_UNKNOWN:
      return true;
    default:
      return false;
  }
}

// Relies on Gumbo numbering H1 to H6 one after another.
bool isheading(GumboTag t) { return t >= GUMBO_TAG_H1 && t <= GUMBO_TAG_H6; }

// A no-break space is not among these, so it stays in the text and is not run together with
// others.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A fragment of HTML parsed as the body of a page.
class parsedhtml {
 public:
  explicit parsedhtml(std::string_view html) {
    options_.allocator = parsealloc;
    options_.deallocator = parsefree;
    options_.fragment_context = GUMBO_TAG_BODY;
    options_.fragment_namespace = GUMBO_NAMESPACE_HTML;
    // Its errors are a browser's business, not ours.
    options_.max_errors = 0;
    // The nodes keep pointers into `html`, so its bytes must outlive this object.
    output_ = gumbo_parse_with_options(&options_, html.data(), html.size());
  }
  // The options go along because the tree is freed through the deallocator set in them.
  ~parsedhtml() { gumbo_destroy_output(&options_, output_); }
  // A copy would free the same tree twice.
  parsedhtml(const parsedhtml&) = delete;
  parsedhtml& operator=(const parsedhtml&) = delete;
  // For a fragment this is an element the parser adds, with the fragment's own nodes as its
  // children.
  const GumboNode* root() const { return output_->root; }

 private:
  GumboOptions options_ = kGumboDefaultOptions;
  GumboOutput* output_;
};

// Walks a parsed fragment into blocks.
class htmlwalk {
 public:
  // Only a view of the source's name is kept, so the name must outlive the walk. `line` is the
  // source line on which the fragment begins.
  htmlwalk(std::string_view source, long line) : source_(source), base_(line) {}

  // The blocks of the children of `n`, `depth` containers down.
  std::vector<htmlblock> blocks(const GumboNode* n, int depth) {
    std::vector<htmlblock> out;
    std::string text;
    long textline = 0;
    // Text and inline elements next to each other collect in `text` until a block or the end
    // comes: a<b>b</b><hr>c gives the paragraph "ab", a rule and the paragraph "c". Text that is
    // blank throughout gives no paragraph.
    const auto flush = [&] {
      std::string para = tidied(text);
      if (!para.empty()) out.push_back({htmlblock::kind::paragraph, textline, std::move(para), {}});
      text.clear();
      textline = 0;
    };
    const GumboVector& children = n->v.element.children;
    for (unsigned k = 0; k < children.length; ++k) {
      const auto* c = static_cast<const GumboNode*>(children.data[k]);
      const GumboTag tag = tagof(c);
      // Passed over before any flush, so a comment in the middle of a sentence does not split the
      // paragraph.
      if (c->type == GUMBO_NODE_COMMENT || c->type == GUMBO_NODE_CDATA) continue;
      // Past the deepest containers, what is deeper reads as one paragraph.
      if (c->type != GUMBO_NODE_ELEMENT || inside(tag) || skipped(c) || depth >= deepest) {
        // Whitespace between blocks sets no line, so the paragraph is placed where its content
        // begins.
        if (textline == 0 && c->type != GUMBO_NODE_WHITESPACE && !skipped(c)) textline = lineof(c);
        gather(c, text, false);
        continue;
      }
      flush();
      if (isheading(tag)) {
        std::string name;
        gather(c, name, false);
        // A <br> in a heading would break the name in two lines; A<br>B becomes "A B".
        for (char& ch : name)
          if (ch == '\n') ch = ' ';
        out.push_back({htmlblock::kind::heading, lineof(c), tidied(name), {}});
      } else if (tag == GUMBO_TAG_PRE) {
        std::string code;
        gather(c, code, true);
        // The LF before </pre> only ends the last line; kept, it would add an empty one. Just one
        // is taken, so blank lines before it stay.
        if (!code.empty() && code.back() == '\n') code.pop_back();
        out.push_back({htmlblock::kind::code, lineof(c), std::move(code), {}});
      } else if (tag == GUMBO_TAG_HR) {
        out.push_back({htmlblock::kind::rule, lineof(c), {}, {}});
      } else if (tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL) {
        out.push_back(list(c, depth));
      } else if (tag == GUMBO_TAG_BLOCKQUOTE) {
        out.push_back({htmlblock::kind::quote, lineof(c), {}, blocks(c, depth + 1)});
      } else if (tag == GUMBO_TAG_TABLE) {
        out.push_back(table(c));
      } else {
        // Any other container, such as a <div> or <p>, leaves no block of its own: its blocks join
        // this list in their order.
        for (htmlblock& b : blocks(c, depth + 1)) out.push_back(std::move(b));
      }
    }
    flush();
    return out;
  }

  // Appends the text of `n`: blanks run together unless `raw`, a <br> an LF,
  // an image its alternative text in brackets, a block set off by a blank.
  // A walk, not a recursion: elements nest as deep as a block is long.
  void gather(const GumboNode* n, std::string& out, bool raw) {
    // Each entry is a node already entered and the index of its next child. A node is entered when
    // it is pushed and left when its children are used up, so text comes out in document order.
    std::vector<std::pair<const GumboNode*, unsigned>> walk{{n, 0}};
    enter(n, out, raw);
    while (!walk.empty()) {
      auto& [node, next] = walk.back();
      // The type is tested first because only an element has children to count. A skipped element
      // is left at once, its children never entered.
      if (node->type != GUMBO_NODE_ELEMENT || skipped(node) ||
          next == node->v.element.children.length) {
        // The blank on leaving matches the one on entering: a<p>b</p>c reads "a b c". It must come
        // before the pop, since `node` refers into the stack.
        if (node->type == GUMBO_NODE_ELEMENT && !inside(tagof(node))) space(out, raw);
        walk.pop_back();
        continue;
      }
      const auto* c = static_cast<const GumboNode*>(node->v.element.children.data[next++]);
      enter(c, out, raw);
      // This may move the stack's entries, so `node` and `next` must not be used after it.
      walk.push_back({c, 0});
    }
  }

 private:
  // Bounds the recursion of blocks(), which also runs through list().
  static constexpr int deepest = 100;

  long lineof(const GumboNode* n) const {
    const unsigned line = n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE
                              ? n->v.element.start_pos.line
                              : n->v.text.start_pos.line;
    // Elements the parser adds have no place of their own.
    return line == 0 ? base_ : base_ + static_cast<long>(line) - 1;
  }

  // Called only for images and the tags nottext() lists, so the tag has a name to print.
  void leftout(const GumboNode* n) {
    const GumboTag tag = tagof(n);
    warnings().note("html left out", source_, lineof(n), [&] {
      const std::string what = tag == GUMBO_TAG_IMG
                                   ? "an image without alternative text"
                                   : std::string("a <") + gumbo_normalized_tagname(tag) + ">";
      return "HTML that carries no text (" + what + ") is left out";
    });
  }

  // True when the children are not to be read. An image is among these although it may add text:
  // enter() takes that from its attribute.
  bool skipped(const GumboNode* n) const {
    const GumboTag tag = tagof(n);
    return nottext(tag) || unread(tag) || tag == GUMBO_TAG_IMG;
  }

  // What `n` adds as it is entered.
  void enter(const GumboNode* n, std::string& out, bool raw) {
    switch (n->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
        // Without `raw`, any run of blanks becomes one at most, also across elements, because
        // space() looks at what `out` already ends with.
        for (const char* p = n->v.text.text; *p != '\0'; ++p)
          if (raw || !blank(*p))
            out += *p;
          else
            space(out, raw);
        return;
      case GUMBO_NODE_ELEMENT:
        break;
      default:
        // Comments and templates add nothing, and gather() does not go into them either.
        return;
    }
    const GumboTag tag = tagof(n);
    if (nottext(tag)) {
      leftout(n);
    } else if (tag == GUMBO_TAG_BR) {
      out += '\n';
    } else if (tag == GUMBO_TAG_IMG) {
      const GumboAttribute* alt = gumbo_get_attribute(&n->v.element.attributes, "alt");
      // An empty alternative text counts as none; alt="cat" gives "[cat]".
      if (alt == nullptr || *alt->value == '\0')
        leftout(n);
      else
        out += std::string("[") + alt->value + "]";
    } else if (!inside(tag)) {
      // Elements unread() lists end here too, so they add at most a blank and no warning.
      space(out, raw);
    }
  }

  static void space(std::string& out, bool raw) {
    if (!raw && !out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
  }

  // `text` without blanks at its ends or around its line ends.
  static std::string tidied(const std::string& text) {
    // Line ends within the text stay: " a \n b " becomes "a\nb".
    std::string out;
    for (char c : text) {
      if (c == '\n')
        while (!out.empty() && out.back() == ' ') out.pop_back();
      if (c == ' ' && (out.empty() || out.back() == '\n')) continue;
      out += c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    const std::size_t first = out.find_first_not_of('\n');
    return first == std::string::npos ? std::string() : out.substr(first);
  }

  htmlblock list(const GumboNode* n, int depth) {
    htmlblock l{htmlblock::kind::list, lineof(n), {}, {}};
    l.numbered = tagof(n) == GUMBO_TAG_OL;
    // Without the attribute the block's own default stands. A value that does not begin with a
    // number gives 0.
    if (const GumboAttribute* s = gumbo_get_attribute(&n->v.element.attributes, "start"))
      l.start = std::atoi(s->value);
    const GumboVector& children = n->v.element.children;
    for (unsigned k = 0; k < children.length; ++k) {
      const auto* c = static_cast<const GumboNode*>(children.data[k]);
      // Whatever is not an item, such as the whitespace between items, is passed over.
      if (tagof(c) != GUMBO_TAG_LI) continue;
      l.parts.push_back({htmlblock::kind::item, lineof(c), {}, blocks(c, depth + 1)});
    }
    return l;
  }

  // The rows of a table, of its head, body and foot, each with its cells'
  // texts as its parts.
  htmlblock table(const GumboNode* n) {
    htmlblock t{htmlblock::kind::table, lineof(n), {}, {}};
    // The lambda is handed itself as `self` because it cannot name itself, and its return type is
    // written out because it calls itself. The parser puts a <tbody> around bare rows, so rows are
    // found one level down even where the source has none.
    const auto rows = [&](const GumboNode* group, auto&& self) -> void {
      const GumboVector& children = group->v.element.children;
      for (unsigned k = 0; k < children.length; ++k) {
        const auto* c = static_cast<const GumboNode*>(children.data[k]);
        const GumboTag tag = tagof(c);
        if (tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_TFOOT) {
          self(c, self);
        } else if (tag == GUMBO_TAG_TR) {
          // The reference holds only until the next row is added; the loop over the cells adds to
          // `row.parts` alone.
          htmlblock& row =
              t.parts.emplace_back(htmlblock{htmlblock::kind::paragraph, lineof(c), {}, {}});
          const GumboVector& cells = c->v.element.children;
          for (unsigned m = 0; m < cells.length; ++m) {
            const auto* cell = static_cast<const GumboNode*>(cells.data[m]);
            if (tagof(cell) != GUMBO_TAG_TD && tagof(cell) != GUMBO_TAG_TH) continue;
            std::string celltext;
            // A cell is read as flat text, so a list or table inside it becomes part of the cell's
            // one line.
            gather(cell, celltext, false);
            for (char& ch : celltext)
              if (ch == '\n') ch = ' ';
            row.parts.push_back({htmlblock::kind::paragraph, lineof(cell), tidied(celltext), {}});
          }
        }
      }
    };
    rows(n, rows);
    return t;
  }

  std::string_view source_;
  long base_;
};

}  // namespace

std::vector<htmlblock> readhtml(std::string_view html, std::string_view source, long line) {
  const parsedhtml parsed(html);
  return htmlwalk(source, line).blocks(parsed.root(), 0);
}

std::string htmltagtext(std::string_view tag, std::string_view source, long line) {
  const parsedhtml parsed(tag);
  std::string out;
  // Read raw, so blanks stay as written and block tags add none: <br> gives an LF, <b> alone gives
  // an empty string.
  htmlwalk(source, line).gather(parsed.root(), out, true);
  return out;
}

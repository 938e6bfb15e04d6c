#include "cli/options.h"

#include <getopt.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/listformat.h"
#include "shaping/wrap.h"

namespace {

// The short options for getopt_long. The leading "-" hands over every name
// in order, wherever it stands, and makes getopt leave POSIXLY_CORRECT
// alone; the ":" after it tells a missing value apart from an unknown
// option.
std::string shortoptions() {
  std::string s = "-:";
  for (const knownoption& known : optiontable) {
    s += known.shortname;
    // An optional value belongs to the long form, so "-pq" stays two flags.
    if (!known.value.empty() && !known.optional) s += ':';
  }
  return s;
}

std::vector<option> longoptions() {
  std::vector<option> l;
  for (const knownoption& known : optiontable)
    l.push_back({known.longname.data(),
                 known.value.empty() ? no_argument
                 : known.optional    ? optional_argument
                                     : required_argument,
                 nullptr, known.shortname});
  l.push_back({nullptr, 0, nullptr, 0});
  return l;
}

// What getopt found wrong with the word `word`, in its own wording.
std::string misuse(int c, std::string_view word) {
  const bool islong = word.substr(0, 2) == "--";
  const std::string name(word.substr(0, word.find('=')));
  if (c == ':')
    return islong ? "option '" + name + "' requires an argument"
                  : "option requires an argument -- '" + std::string(1, static_cast<char>(optopt)) +
                        "'";
  if (!islong) return "invalid option -- '" + std::string(1, static_cast<char>(optopt)) + "'";
  if (optopt != 0) return "option '" + name + "' doesn't allow an argument";
  // An abbreviation of more than one long option.
  std::string possible;
  int matches = 0;
  for (const knownoption& known : optiontable) {
    if (known.longname.substr(0, name.size() - 2) != std::string_view(name).substr(2)) continue;
    possible += " '--" + std::string(known.longname) + "'";
    ++matches;
  }
  if (name.size() > 2 && matches > 1)
    return "option '" + name + "' is ambiguous; possibilities:" + possible;
  return "unrecognized option '" + std::string(word) + "'";
}

}  // namespace

options parseoptions(int argc, const char* const* argv) {
  options o;
  const std::string shortopts = shortoptions();
  const std::vector<option> longopts = longoptions();
  // getopt keeps its place in globals: start afresh, and tell nothing itself.
  optind = 0;
  opterr = 0;
  char* const* args = const_cast<char* const*>(argv);
  for (int c; (c = getopt_long(argc, args, shortopts.c_str(), longopts.data(), nullptr)) != -1;) {
    switch (c) {
      case 1:
        o.names.emplace_back(optarg);
        break;
      case '?':
      case ':':
        o.error = misuse(c, argv[optind - 1]);
        return o;
      case 'h':
        o.help = true;
        break;
      case 'V':
        o.version = true;
        break;
      case 'q':
        o.quiet = true;
        break;
      case 'v':
        o.verbose = true;
        break;
      case 'p':
        o.preview = true;
        if (optarg == nullptr || std::string_view(optarg) == "stack") {
          o.shown = options::view::stack;
        } else if (std::string_view(optarg) == "reader") {
          o.shown = options::view::reader;
        } else {
          o.error = "option --preview shows a view: stack or reader";
          return o;
        }
        break;
      case 'r':
        o.reflow = true;
        break;
      case 'b':
      case 'e': {
        const listform form = c == 'b' ? listform::binary : listform::escaped;
        if (o.form != listform::transfer && o.form != form) {
          o.error = "--binary and --escape are two forms of the list: give one";
          return o;
        }
        o.form = form;
        break;
      }
      case 'w': {
        // The reader's small font, the medium font's 21 columns, or a count.
        if (std::string_view(optarg) == "small") {
          o.wrap = smallwrap;
          break;
        }
        if (std::string_view(optarg) == "medium") {
          o.wrap = mediumwrap;
          break;
        }
        char* end = nullptr;
        const unsigned long width = std::strtoul(optarg, &end, 10);
        if (*optarg < '0' || *optarg > '9' || *end != '\0' || width < minwrap || width > maxline) {
          o.error = "option --wrap needs small, medium or a width from " + std::to_string(minwrap) +
                    " to " + std::to_string(maxline);
          return o;
        }
        o.wrap = width;
        break;
      }
      case 'f':
        if (std::string_view(optarg) == "sections") {
          o.from = options::format::sections;
        } else if (std::string_view(optarg) == "markdown") {
          o.from = options::format::markdown;
        } else if (std::string_view(optarg) == "man") {
          o.from = options::format::manpage;
        } else {
          o.error = "option --from needs a format: sections, markdown or man";
          return o;
        }
        break;
      case 't':
        if (*optarg == '\0') {
          o.error = "option --table needs a file name";
          return o;
        }
        o.table = optarg;
        break;
      case 'm':
        o.missing = optarg;
        break;
    }
  }
  // After "--".
  for (int k = optind; k < argc; ++k) o.names.emplace_back(argv[k]);
  // Paragraphs are wrapped, by default to the reader's small font, as a
  // page is read.
  if (o.reflow && o.wrap.width == 0) o.wrap = smallwrap;
  if (o.preview && o.names.size() > 1)
    o.error = "--preview shows the pages and writes no list: give no OUTPUTFILE";
  return o;
}

std::string boundname(const std::string& name) { return name == "-" ? "" : name; }

/*
 * Reads the command line in two steps: options, looked up in the option table until a word it does
 * not name or a "--", and then all remaining words as names. A bad option value ends the reading
 * at once with error set and no names stored, so error is to be looked at before the other fields.
 */
#include "driver/options.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "document/wrap.h"

namespace {

// The option of the table that `word` names, or nullptr.
const optionspec* optionnamed(std::string_view word) {
  for (const optionspec& spec : optiontable) {
    if (word == std::string("-") + spec.shortname || word == "--" + std::string(spec.longname))
      return &spec;
  }
  return nullptr;
}

}  // namespace

options parseoptions(int argc, const char* const* argv) {
  options o;
  int k = 1;
  for (; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a == "--") {
      // The "--" itself is skipped, so "-- -q b" gives the names "-q" and "b".
      ++k;
      break;
    }
    const optionspec* spec = optionnamed(a);
    if (spec == nullptr) break;
    // An option without a value gets nullptr. One with a value takes the next word whatever it
    // looks like, so "-t -q" names a table "-q"; at the end of the line it gets "", which both
    // cases below refuse.
    const char* value = spec->value.empty() ? nullptr : k + 1 < argc ? argv[++k] : "";
    switch (spec->shortname) {
      case 'h':
        o.help = true;
        break;
      case 'V':
        o.version = true;
        break;
      case 'q':
        o.quiet = true;
        break;
      case 'p':
        o.preview = true;
        break;
      case 'w': {
        char* end = nullptr;
        const unsigned long width = std::strtoul(value, &end, 10);
        // strtoul alone would accept a sign or leading blanks, so the first character must be a
        // digit, and *end must be the end of the word, which refuses "22x". A number too large for
        // the type comes back as the largest value and fails the maxwrap test.
        if (*value < '0' || *value > '9' || *end != '\0' || width < minwrap || width > maxwrap) {
          o.error = "option " + std::string(a) + " needs a width from " + std::to_string(minwrap) +
                    " to " + std::to_string(maxwrap);
          return o;
        }
        o.wrap = width;
        break;
      }
      case 't':
        if (*value == '\0') {
          o.error = "option " + std::string(a) + " needs a file name";
          return o;
        }
        o.table = value;
        break;
    }
  }
  for (; k < argc; ++k) o.names.emplace_back(argv[k]);
  // The one name a preview may have is its input. This needs the count of names, so it comes after
  // they are stored.
  if (o.preview && o.names.size() > 1)
    o.error = "--preview shows the pages and writes no list: give no OUTPUTFILE";
  return o;
}

// An empty name means standard input or output to run. main tests for two empty names before
// calling this, so "calclist -" reads standard input instead of showing the banner.
std::string boundname(const std::string& name) { return name == "-" ? "" : name; }

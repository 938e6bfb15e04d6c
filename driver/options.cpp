#include "driver/options.h"

#include <cstdlib>
#include <string_view>

#include "document/wrap.h"

options parseoptions(int argc, const char* const* argv) {
  options o;
  int k = 1;
  for (; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a == "--") {
      ++k;
      break;
    }
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "-V" || a == "--version") {
      o.version = true;
    } else if (a == "-q" || a == "--quiet") {
      o.quiet = true;
    } else if (a == "-p" || a == "--preview") {
      o.preview = true;
    } else if (a == "-w" || a == "--wrap") {
      const char* n = k + 1 < argc ? argv[k + 1] : "";
      char* end = nullptr;
      const unsigned long width = std::strtoul(n, &end, 10);
      if (*n < '0' || *n > '9' || *end != '\0' || width < minwrap || width > maxwrap) {
        o.error = "option " + std::string(a) + " needs a width from " + std::to_string(minwrap) +
                  " to " + std::to_string(maxwrap);
        return o;
      }
      o.wrap = width;
      ++k;
    } else if (a == "-t" || a == "--table") {
      if (k + 1 == argc || argv[k + 1][0] == '\0') {
        o.error = "option " + std::string(a) + " needs a file name";
        return o;
      }
      o.table = argv[++k];
    } else {
      break;
    }
  }
  for (; k < argc; ++k) o.names.emplace_back(argv[k]);
  if (o.preview && o.names.size() > 1)
    o.error = "--preview shows the pages and writes no list: give no OUTPUTFILE";
  return o;
}

std::string boundname(const std::string& name) { return name == "-" ? "" : name; }

#include "driver/options.h"

#include <string_view>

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
  return o;
}

std::string boundname(const std::string& name) { return name == "-" ? "" : name; }

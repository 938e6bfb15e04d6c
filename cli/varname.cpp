#include "cli/varname.h"

#include <utility>

namespace {

constexpr std::string_view refusedbytes = " !\"'(*+,-:;<=[^_{|";
constexpr std::string_view cutbytes = "@#";

bool isdigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

varname calculatorname(std::string_view name) {
  varname v;
  for (const char c : name) {
    if (refusedbytes.find(c) == std::string_view::npos &&
        cutbytes.find(c) == std::string_view::npos)
      v.works += c;
  }
  if (v.works.empty() || isdigit(v.works[0]) || v.works[0] == '.') {
    std::string prefixed(1, 'L');
    prefixed += v.works;
    v.works = std::move(prefixed);
  }
  if (name.empty()) return v;
  // The name is read from its first byte: what follows a cut is not looked
  // at, and a name cut to nothing has none.
  const std::size_t cut = name.find_first_of(cutbytes);
  const std::string_view read = name.substr(0, cut);
  const std::size_t bad = read.find_first_of(refusedbytes);
  v.how = varname::verdict::refused;
  if (isdigit(name[0]) || name[0] == '.') {
    v.why = isdigit(name[0]) ? "begins with a digit" : "begins with \".\"";
  } else if (bad != std::string_view::npos) {
    v.why = name[bad] == ' ' ? "holds a blank" : "holds \"" + std::string(1, name[bad]) + "\"";
  } else if (cut == 0) {
    v.why = "begins with \"" + std::string(1, name[0]) + "\"";
  } else if (cut != std::string_view::npos) {
    v.how = varname::verdict::cut;
    v.why = "ends at \"" + std::string(1, name[cut]) + "\"";
    v.stored = std::string(read);
  } else {
    v.how = varname::verdict::taken;
  }
  return v;
}

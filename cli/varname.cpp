#include "cli/varname.h"

#include <algorithm>
#include <utility>

namespace {

// Bytes 128, 171 and 187 are the calculator's angle sign and its program
// delimiters << and >>.
constexpr std::string_view refusedbytes = " !\"#'()*+,-:;<=>[]^_{|}\x80\xAB\xBB";
constexpr std::string_view cutbytes = "@";

bool isdigit(char c) { return c >= '0' && c <= '9'; }
bool ishigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// `name` as the calculator shows it: a byte of 160 and above as its Latin-1
// character, one of 128 to 159 as the calculator's own code "\nnn".
std::string asshown(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else if (b >= 0xA0) {
      out += static_cast<char>(0xC0 | b >> 6);
      out += static_cast<char>(0x80 | (b & 0x3F));
    } else {
      out += '\\';
      out += std::to_string(b);
    }
  }
  return out;
}

}  // namespace

varname calculatorname(std::string_view name) {
  varname v;
  for (const char c : name) {
    if (refusedbytes.find(c) == std::string_view::npos &&
        cutbytes.find(c) == std::string_view::npos && !ishigh(c))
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
    const char c = name[bad];
    v.why = c == ' '    ? "holds a blank"
            : ishigh(c) ? "holds the byte " + std::to_string(static_cast<unsigned char>(c))
                        : "holds \"" + std::string(1, c) + "\"";
  } else if (cut == 0) {
    v.why = "begins with \"" + std::string(1, name[0]) + "\"";
  } else if (cut != std::string_view::npos) {
    v.how = varname::verdict::cut;
    v.why = "ends at \"" + std::string(1, name[cut]) + "\"";
    v.stored = std::string(read);
  } else if (std::any_of(name.begin(), name.end(), ishigh)) {
    v.how = varname::verdict::shown;
    v.why = "the calculator shows each byte of 128 and above as a character of its own";
    v.stored = asshown(name);
  } else {
    v.how = varname::verdict::taken;
  }
  return v;
}

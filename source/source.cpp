/*
 * Slices a path down to a section name, copying once.
 */
#include "source/source.h"

std::string documentname(std::string_view name) {
  if (name.empty()) return "Text";
  name = name.substr(name.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".profile" stays whole.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name.substr(0, maxline - 2));
}

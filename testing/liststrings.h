// Reading back a written calculator list: its strings and page labels, for
// the writer's tests, the document fuzzer and the whole-program tests.
#ifndef TESTING_LISTSTRINGS_H_
#define TESTING_LISTSTRINGS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/listformat.h"

// The strings of `list`, each with its quotes and without its CR LF, or
// nothing when `list` is not the transfer header and LF, "{ ", one string per
// CR LF line, and "}" CR LF.
inline std::optional<std::vector<std::string>> liststrings(std::string_view list) {
  const std::string head = std::string(transferheader) + "\n{ ";
  if (list.size() < head.size() + 3 || list.substr(0, head.size()) != head ||
      list.substr(list.size() - 3) != "}\r\n")
    return std::nullopt;
  const std::string_view body = list.substr(head.size(), list.size() - head.size() - 3);
  std::vector<std::string> strings;
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t end = body.find("\r\n", at);
    if (end == body.npos) return std::nullopt;
    const std::string_view s = body.substr(at, end - at);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    strings.emplace_back(s);
    at = end + 2;
  }
  return strings;
}

#endif  // TESTING_LISTSTRINGS_H_

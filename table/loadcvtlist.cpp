#include "table/loadcvtlist.h"

#include <string>
#include <utility>

#include "foundation/runerror.h"
#include "foundation/warnings.h"

namespace {

// The code of the three decimal digits at `at` in `text`, or -1 when there
// are not three digits there.
int threedigits(std::string_view text, std::size_t at) {
  if (text.size() < at + 3) return -1;
  int code = 0;
  for (std::size_t k = at; k < at + 3; ++k) {
    if (text[k] < '0' || text[k] > '9') return -1;
    code = 10 * code + (text[k] - '0');
  }
  return code;
}

// The replacement text of the value line `line`, which begins with '"': the
// bytes after it up to the last '"', where "\\" stands for a backslash and a
// backslash and three digits for the code they give, 000 to 255.
std::string replacementtext(const textfile& inf, std::string_view line) {
  const std::size_t close = line.rfind('"');
  if (close == 0) {
    stop(badnumber, stopsite::opentext,
         {.name = inf.shownname(),
          .line = inf.line(),
          .text = "is a replacement text without its closing '\"'",
          .quote = line});
  }
  const std::string_view text = line.substr(1, close - 1);
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const int code = text[k] == '\\' ? threedigits(text, k + 1) : -1;
    if (text[k] != '\\' || k + 1 == text.size()) {
      out += text[k];
    } else if (text[k + 1] == '\\') {
      out += '\\';
      ++k;
    } else if (code >= 0 && code <= 255) {
      out += static_cast<char>(code);
      k += 3;
    } else {
      if (code > 255) {
        warnings().note("code range", inf.shownname(), inf.line(), [&] {
          std::string told = "\\";
          told += std::to_string(code);
          told += " is not a calculator character (000 to 255): its four bytes are kept";
          return told;
        });
      }
      out += text[k];
    }
  }
  return out;
}

// Reads the value of an entry and gives its replacement: a replacement
// text, or a code.
std::string readvalue(textfile& inf) {
  if (inf.skipblanksbefore('"')) {
    linestr line;
    inf.readline(line);
    return replacementtext(inf, line.view());
  }
  const std::int32_t code = inf.readinteger();
  const auto kept = static_cast<unsigned char>(code);
  if (code < 0 || code > 255) {
    warnings().note("code range", inf.shownname(), inf.line(), [&] {
      return "code " + std::to_string(code) + " is not a calculator character (0 to 255); " +
             std::to_string(kept) + " is used";
    });
  }
  inf.skipline();
  return std::string(1, static_cast<char>(kept));
}

}  // namespace

tcvtlist readcvtlist(textfile& inf) {
  tcvtlist cvts;
  inf.skipbom();
  const bool hasbytes = !inf.eof();
  while (!inf.eof() && !inf.eoln()) {
    cvtstr key{};
    inf.readline(key);
    const std::string replacement = readvalue(inf);
    cvts.append(key.view(), replacement, inf.shownname(), inf.line());
  }
  if (hasbytes && cvts.count() == 0) {
    warnings().note("table empty", inf.shownname(), 1, [] {
      return std::string("the first line is empty, which ends the table: no entry is loaded");
    });
  }
  return cvts;
}

tcvtlist loadcvtlist(const std::string& name, std::string_view missing, fileid* id) {
  textfile inf;
  inf.assign(name, missing);
  inf.reset();
  if (id != nullptr) *id = inf.id();
  tcvtlist cvts = readcvtlist(inf);
  inf.close();
  return cvts;
}

const tcvt* find(const tcvtlist& P, std::string_view st) {
  st = st.substr(0, maxkey);
  return P.firstthat([st](const tcvt& cvtp) { return match(cvtp, st); });
}

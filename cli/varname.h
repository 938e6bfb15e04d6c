// The name of the variable a calculator makes for a file it receives by
// Kermit: the file's name, as the 48GX rev. R ROM was measured to take it.
// A name is refused (Invalid Name, nothing stored) when it begins with a
// digit or ".", or holds a blank or one of ! " ' ( * + , - : ; < = [ ^ _ { |;
// it is cut short at "@" or "#" ("A@B" is stored as "A"). Letters, digits
// after the first character, "." inside, & % $ ~ ? \ and bytes 128 to 255
// are taken; of other bytes nothing was measured, and nothing is said.
#ifndef CLI_VARNAME_H_
#define CLI_VARNAME_H_

#include <string>
#include <string_view>

struct varname {
  enum class verdict { taken, refused, cut } how = verdict::taken;
  // Why it is refused: "begins with a digit", "holds \"_\"" ...
  std::string why;
  // What a cut name is stored as.
  std::string stored;
  // The name without the bytes that are refused or cut it, with "L" before
  // it when it would begin with a digit or "." or be empty.
  std::string works;
};

// What a calculator makes of the file name `name` (no folders).
varname calculatorname(std::string_view name);

#endif  // CLI_VARNAME_H_

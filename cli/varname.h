// The name of the variable a calculator makes for a file it receives by
// Kermit: the file's name, as the 48GX rev. R and 48SX rev. J ROMs were
// measured to take it through C-Kermit and G-Kermit. A name is refused
// (Invalid Name, nothing stored) when it begins with a digit or ".", or
// holds a blank, one of ! " # ' ( ) * + , - : ; < = > [ ] ^ _ { | }, or the
// byte 128, 171 or 187 (the angle sign and the program delimiters, which
// UTF-8 names such as "π" or "«a»" hold); it is cut short at "@" ("A@B" is
// stored as "A"). Letters, digits after the first character, "." inside,
// & % $ ~ ? \ are taken; other bytes of 128 and above are taken but show as
// the calculator's own characters ("é" as "Ã©").
#ifndef CLI_VARNAME_H_
#define CLI_VARNAME_H_

#include <string>
#include <string_view>

struct varname {
  enum class verdict { taken, refused, cut, shown } how = verdict::taken;
  // Why it is refused, cut or shown otherwise: "begins with a digit",
  // "holds \"_\"" ...
  std::string why;
  // What a cut name is stored as, or how the calculator shows one, in UTF-8.
  std::string stored;
  // The name without the bytes that are refused, cut it or show otherwise,
  // with "L" before it when it would begin with a digit or "." or be empty:
  // a name every calculator takes as it is.
  std::string works;
};

// What a calculator makes of the file name `name` (no folders).
varname calculatorname(std::string_view name);

#endif  // CLI_VARNAME_H_

// The conversion table, "cvt.lst" unless --table names another: which byte
// sequence of the source becomes which calculator text. The file is a text
// file (foundation/textfile.h) of entries, each a key line (its first 20
// bytes are the key; blanks count) followed by a value; blank lines before
// the value are skipped. A value is either a code read as a number (decimal,
// or hex after "$", optionally signed; the rest of its line is ignored, and
// its low 8 bits are the code) or, when it begins with '"', a replacement
// text: the bytes up to the last '"' of its line, where "\\" is a backslash
// and "\" with three digits 000 to 255 that code ("" removes the key). The
// table ends at the end of the text or at an empty line where a key line
// should start. Entries keep file order, which decides lookups.
#ifndef TABLE_LOADCVTLIST_H_
#define TABLE_LOADCVTLIST_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/records.h"
#include "foundation/textfile.h"
#include "table/tcvtlist.h"

inline constexpr const char* cvtfilename = "cvt.lst";

// Reads the entries of `inf`, already open, after a UTF-8 byte-order mark if
// the text starts with one. Stops with 106 for a bad code or a text without
// its closing quote. Warns of a table that has bytes but no entry, of codes
// outside 0 to 255, which keep their low 8 bits, and of a backslash code
// above 255 in a text, whose bytes are kept.
tcvtlist readcvtlist(textfile& inf);

// Opens the table file `name` ("cvt.lst" in the current directory unless
// the user names another), reads it and closes it. A missing file stops with
// 2, telling `missing` as its reason when given. When `id` is given, it
// receives which file was read.
tcvtlist loadcvtlist(const std::string& name = cvtfilename, std::string_view missing = {},
                     fileid* id = nullptr);

// The first entry of P, in table order, whose key matches the first 20 bytes
// of st, or nullptr. An empty candidate matches every entry. A plain scan of
// every entry, for the rare question the fast scan does not answer (and the
// lookup it must agree with).
const tcvt* find(const tcvtlist& P, std::string_view st);

#endif  // TABLE_LOADCVTLIST_H_

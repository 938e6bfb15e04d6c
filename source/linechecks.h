// What every source reader checks of the lines it reads, so that a document
// warns alike whatever its format: a line cut to the bytes kept of it, the
// control bytes the calculator shows as small boxes, and a Ctrl-Z that ends
// the text before its end. Each is a warning (foundation/warnings.h) at the
// line's place in `doc`'s source.
#ifndef SOURCE_LINECHECKS_H_
#define SOURCE_LINECHECKS_H_

#include <string_view>

#include "foundation/textfile.h"
#include "source/document.h"

// Warns that `line` is longer than the bytes kept of it, `kept` (through a
// UTF-8 character when it ends inside one).
void notecut(const tdocument& doc, long line, std::string_view kept);

// Warns of the control bytes of `text`, from `line`: its tabs unless the
// shaper turns them into blanks (`tabsexpanded`), and every other one.
void checkcontrols(const tdocument& doc, long line, std::string_view text, bool tabsexpanded);

// Warns when a Ctrl-Z ended the text of `inf`, read to its end, with bytes
// after it, which are not read.
void noteearlyend(const tdocument& doc, textfile& inf);

#endif  // SOURCE_LINECHECKS_H_

// The part of a run that --wrap chooses: what each body line becomes, as a
// source reader hands it over (source/source.h). Every line is converted
// here, as it is read. Without --wrap a line is stored as it is, converted
// and cut to 255 bytes. With --wrap the width counts calculator characters,
// so each line, however long, has its tabs turned into blanks, is converted
// and is wrapped as it is read, each piece a body line of its own;
// paragraphs keep an empty line between them. --reflow joins consecutive
// lines into paragraphs first.
#ifndef SHAPING_SHAPER_H_
#define SHAPING_SHAPER_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "foundation/listformat.h"
#include "shaping/converter.h"
#include "shaping/wrap.h"
#include "source/source.h"

// The shaper for a wrap width (0 for none, shaping/wrap.h), joining lines into paragraphs
// when `reflow`, in the list's `form`, converting the lines of `source` with
// `convert`, which outlives it.
std::unique_ptr<lineshaper> makeshaper(wrapwidth wrap, bool reflow, listform form,
                                       converter& convert, std::string_view source);

#endif  // SHAPING_SHAPER_H_

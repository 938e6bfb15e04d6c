// What the first bytes of a source say when it is no text calclist can
// read: a file format's signature (an image, a PDF, an archive, a program),
// a UTF-16 or UTF-32 text, or NUL bytes that no text encoding explains. A
// text that merely holds one NUL is still a text: the line checks warn of it
// (source/linechecks.h). A NUL after the first Ctrl-Z is not looked at, as
// the text ends there.
#ifndef SOURCE_SIGNATURE_H_
#define SOURCE_SIGNATURE_H_

#include <cstddef>
#include <string>
#include <string_view>

// How many of the first bytes are looked at.
inline constexpr std::size_t signatureblock = 4096;

// Why a source whose first bytes are `head` (up to signatureblock of them)
// is not a text, as "looks like a PNG image, not a text"; empty when it may
// be one.
std::string notatextreason(std::string_view head);

#endif  // SOURCE_SIGNATURE_H_

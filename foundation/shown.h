// How messages and drawings show bytes.
#ifndef FOUNDATION_SHOWN_H_
#define FOUNDATION_SHOWN_H_

#include <cstddef>
#include <string>
#include <string_view>

// The digits of a byte or a location written in hex, uppercase.
inline constexpr char hexdigits[] = "0123456789ABCDEF";

// `bytes` in hex, two digits a byte separated by blanks: "E2 89 88".
std::string hexbytes(std::string_view bytes);

// `bytes` as a warning shows them: in double quotes, control bytes and DEL
// as \xNN, cut after `max` bytes with "...".
std::string shown(std::string_view bytes, std::size_t max = 60);

// `s` written `n` times.
std::string repeat(std::string_view s, std::size_t n);

#endif  // FOUNDATION_SHOWN_H_

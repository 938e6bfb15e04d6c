#include "source/signature.h"

#include <array>

namespace {

// A file format's signature: `magic` at byte `at`, where '?' stands for any
// byte.
struct signature {
  std::string_view magic;
  std::size_t at;
  std::string_view what;
};

// Split literals where a hex escape meets a hex digit.
constexpr signature signatures[] = {
    {"\x89PNG\r\n\x1A\n", 0, "a PNG image"},
    {"\xFF\xD8\xFF", 0, "a JPEG image"},
    {"GIF87a", 0, "a GIF image"},
    {"GIF89a", 0, "a GIF image"},
    {"%PDF-", 0, "a PDF document"},
    {"\x1F\x8B", 0, "gzip data"},
    {"BZh?1AY&SY", 0, "a bzip2 archive"},
    {"\xFD"
     "7zXZ",
     0, "an xz archive"},
    {"\x28\xB5\x2F\xFD", 0, "a zstd archive"},
    {"PK\x03\x04", 0, "a zip archive"},
    {"PK\x05\x06", 0, "a zip archive"},
    {"7z\xBC\xAF\x27\x1C", 0, "a 7z archive"},
    {"ustar", 257, "a tar archive"},
    {"\x7F"
     "ELF",
     0, "a program (ELF)"},
};

bool matches(std::string_view head, const signature& s) {
  if (head.size() < s.at + s.magic.size()) return false;
  for (std::size_t k = 0; k < s.magic.size(); ++k)
    if (s.magic[k] != '?' && head[s.at + k] != s.magic[k]) return false;
  return true;
}

// The encoding a text of 2- or 4-byte units is in, judged by the NULs at
// each byte of a unit: a unit of an ASCII or Latin character has its high
// bytes 0.
std::string_view wideencoding(std::string_view head) {
  if (head.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
      head.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
    return "UTF-32";
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) return "UTF-16";
  std::array<std::size_t, 4> nuls{};
  std::array<std::size_t, 4> bytes{};
  for (std::size_t k = 0; k < head.size(); ++k) {
    ++bytes[k % 4];
    if (head[k] == '\0') ++nuls[k % 4];
  }
  // One NUL is a text's, as a NUL alone is anywhere.
  if (nuls[0] + nuls[1] + nuls[2] + nuls[3] < 2) return {};
  const auto all = [&](std::size_t r) { return bytes[r] > 0 && nuls[r] == bytes[r]; };
  const auto none = [&](std::size_t r) { return nuls[r] == 0; };
  // At least half of the one and none of the other, for 2-byte units.
  const auto mostly = [&](std::size_t a, std::size_t b) {
    return 2 * (nuls[a] + nuls[b]) >= bytes[a] + bytes[b] && nuls[a] + nuls[b] > 0;
  };
  if (all(2) && all(3) && none(0)) return "UTF-32LE";
  if (all(0) && all(1) && none(3)) return "UTF-32BE";
  if (mostly(1, 3) && none(0) && none(2)) return "UTF-16LE";
  if (mostly(0, 2) && none(1) && none(3)) return "UTF-16BE";
  return {};
}

}  // namespace

std::string notatextreason(std::string_view head) {
  head = head.substr(0, signatureblock);
  for (const signature& s : signatures)
    if (matches(head, s)) return "looks like " + std::string(s.what) + ", not a text";
  if (const std::string_view wide = wideencoding(head); !wide.empty()) {
    return "looks like a " + std::string(wide.substr(0, 6)) +
           " text, which calclist does not read: convert it to UTF-8 first (iconv -f " +
           std::string(wide) + " -t UTF-8)";
  }
  const std::string_view text = head.substr(0, head.find('\x1A'));
  const std::size_t first = text.find('\0');
  if (first == std::string_view::npos || text.find('\0', first + 1) == std::string_view::npos)
    return {};
  return "looks like binary data, not a text: it holds NUL bytes that no text encoding "
         "explains (the first is byte " +
         std::to_string(first) + ")";
}

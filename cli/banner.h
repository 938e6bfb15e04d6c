// The banner and usage text shown when calclist is called without arguments.
#ifndef CLI_BANNER_H_
#define CLI_BANNER_H_

#include <string_view>

// The eleven lines, each ending in CR LF.
extern const std::string_view bannertext;

// Writes the banner to the controlling terminal, or to standard error when
// the process has none; never to standard output, so a redirection of it
// stays empty.
void showbanner();

#endif  // CLI_BANNER_H_

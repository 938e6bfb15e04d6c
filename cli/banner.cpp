/*
 * Keeps the usage text as one constant and writes it whole to a descriptor picked at run time.
 */
#include "cli/banner.h"

#include <fcntl.h>
#include <unistd.h>

#include "foundation/fdio.h"

const std::string_view bannertext =
    "Calclist version 1.0\r\n"
    "Free software by the calclist developers\r\n"
    "Note: You MUST run this file with cvt.lst in\r\n"
    "the current directory\r\n"
    "Note: The Hp48 is not able to hand very large lists\r\n"
    "and any file over 250 lines is pushing it\r\n"
    "Please send all comments to calclist@example.org\r\n"
    "\r\n"
    "Usage:\r\n"
    "Calclist <inputfile> <outputfile>\r\n"
    "See Calclist.doc for the input and output file format\r\n";

void showbanner() {
  // Opening fails with -1 when the process has no controlling terminal, and the next line then
  // falls back.
  const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  const int fd = tty >= 0 ? tty : STDERR_FILENO;
  // The console has no result test: there is nowhere left to report to.
  writeall(fd, bannertext.data(), bannertext.size());
  // Standard error was not opened here, so it stays open for the caller.
  if (tty >= 0) ::close(tty);
}

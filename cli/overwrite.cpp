#include "cli/overwrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "foundation/fdio.h"
#include "foundation/runerror.h"
#include "foundation/textfile.h"

// Refuses an output that is the source being read or the table the run
// loaded, however named or linked, before it is truncated; an output that
// exists but cannot be examined is refused too, as it might be either.
void refuseoverwrite(const std::string& outputfile, const fileid& source, const fileid& table) {
  const std::string_view name = outputfile.empty() ? standardoutput : std::string_view(outputfile);
  struct stat st;
  const int r = outputfile.empty() ? ::fstat(STDOUT_FILENO, &st) : ::stat(outputfile.c_str(), &st);
  if (r != 0 && errno == ENOENT) return;
  if (r != 0) {
    const int err = errno;
    stop(oserror(err, outputfile), stopsite::examineoutput,
         {.name = name, .text = std::strerror(err)});
  }
  const fileid out = fileidof(st);
  if (samefile(out, source)) {
    stop(accessdenied, stopsite::outputissource,
         {.name = name, .text = "is the source itself: refusing to overwrite it"});
  }
  if (samefile(out, table)) {
    stop(accessdenied, stopsite::outputistable,
         {.name = name, .text = "is the conversion table: refusing to overwrite it"});
  }
}

namespace {

// Which file a name or a descriptor is; type 0 when it cannot be examined.
fileid idofname(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 ? fileidof(st) : fileid{};
}

fileid idofdescriptor(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? fileidof(st) : fileid{};
}

}  // namespace

void routemessages(const std::string& inputfile, const std::string& outputfile,
                   const std::string& tablefile) {
  const fileid table = idofname(tablefile);
  const fileid source = inputfile.empty() ? idofdescriptor(STDIN_FILENO) : idofname(inputfile);
  // A stream that cannot be examined might be any of them.
  const fileid err = idofdescriptor(STDERR_FILENO);
  if (err.type == 0 || samefile(err, source) || samefile(err, table)) silencemessages();
  const fileid out = idofdescriptor(STDOUT_FILENO);
  if (out.type == 0 || samefile(out, source) || samefile(out, table) ||
      (!outputfile.empty() && samefile(out, idofname(outputfile))))
    movestopline();
}

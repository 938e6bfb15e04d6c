// Running the built calclist binary (CALCLIST_BINARY) from a test, in a
// working directory of the test's own, with the surroundings the test sets.
#ifndef TESTING_RUNCALCLIST_H_
#define TESTING_RUNCALCLIST_H_

#include <functional>
#include <string>
#include <vector>

#include "foundation/runerror.h"
#include "testing/subprocess.h"
#include "testing/testfiles.h"

#ifndef CALCLIST_BINARY
#error "the test target defines CALCLIST_BINARY, the path of the built calclist"
#endif

struct result {
  int status;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// calclist with `args` in `dir`, standard input from /dev/null, standard
// output and error into dir/.stdout and dir/.stderr.
inline command calclist(const workdir& dir, const std::vector<std::string>& args,
                        const std::function<void()>& setup = {}) {
  command c{.argv = {CALCLIST_BINARY},
            .dir = dir.path,
            .out = dir / ".stdout",
            .err = dir / ".stderr",
            .setup = setup};
  c.argv.insert(c.argv.end(), args.begin(), args.end());
  return c;
}

// Runs calclist as calclist() sets it up, without a terminal; `setup` runs
// in the child before calclist starts.
inline result run(const workdir& dir, const std::vector<std::string>& args,
                  const std::function<void()>& setup = {}) {
  const int status = runcommand(calclist(dir, args, setup));
  return {status, readfile(dir / ".stdout"), readfile(dir / ".stderr")};
}

// The stop line calclist writes for `code` found at `where`.
inline std::string stopout(int code, stopsite where) {
  const stoptext t = stopline(code, where);
  return {t.bytes.data(), t.size};
}

#endif  // TESTING_RUNCALCLIST_H_

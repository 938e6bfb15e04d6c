// Runs one whole-program case: copies the case folder into a fresh temporary
// directory, runs calclist there without a controlling terminal, and compares
// the exit status, standard output, standard error and the list written to
// doc.hp with the case's expected files. Every other file of the case must be
// unchanged afterwards. See tests/README.md for the layout of a case.
//
// With --memcheck the run goes through valgrind: any memory error fails the
// case, and so does any block lost (a run ends at once, leaving reachable
// blocks to the system).
//
// usage: caserunner [--memcheck] <calclist binary> <case folder>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testing/subprocess.h"

namespace fs = std::filesystem;

namespace {

const std::set<std::string> control = {"args",        "stdin",           "status",
                                       "expected.hp", "expected.stdout", "expected.stderr"};

std::string hexcontext(const std::string& bytes, std::size_t at) {
  std::string out;
  const std::size_t from = at < 8 ? 0 : at - 8;
  char buf[8];
  for (std::size_t k = from; k < bytes.size() && k < at + 8; ++k) {
    std::snprintf(buf, sizeof buf, k == at ? "[%02X]" : " %02X ",
                  static_cast<unsigned char>(bytes[k]));
    out += buf;
  }
  return out;
}

// Reports the first difference between `expected` and `actual`.
bool same(const std::string& what, const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  std::fprintf(stderr,
               "%s differs at offset %zu (expected %zu bytes, got %zu)\n"
               "  expected:%s\n  actual:  %s\n",
               what.c_str(), at, expected.size(), actual.size(), hexcontext(expected, at).c_str(),
               hexcontext(actual, at).c_str());
  return false;
}

// One argument per line; no file means "doc.txt doc.hp".
std::vector<std::string> arguments(const fs::path& casedir) {
  const std::optional<std::string> text = slurp(casedir / "args");
  if (!text) return {"doc.txt", "doc.hp"};
  std::vector<std::string> args;
  std::size_t at = 0;
  while (at < text->size()) {
    const std::size_t end = text->find('\n', at);
    args.push_back(text->substr(at, end - at));
    at = end == std::string::npos ? text->size() : end + 1;
  }
  return args;
}

// The case's own files, copied into `work`; the inputs among them (all but
// an old doc.hp) must be unchanged by the run.
std::vector<fs::path> copycase(const fs::path& casedir, const fs::path& work) {
  std::vector<fs::path> inputs;
  for (const auto& item : fs::recursive_directory_iterator(casedir)) {
    const fs::path relative = fs::relative(item.path(), casedir);
    if (control.count(relative.string())) continue;
    if (item.is_directory()) {
      fs::create_directories(work / relative);
    } else {
      fs::copy_file(item.path(), work / relative);
      if (relative != "doc.hp") inputs.push_back(relative);
    }
  }
  return inputs;
}

// valgrind's memcheck: any memory error fails, and so does any block lost.
// A run ends at once once its list is in place, as a stop does, leaving
// reachable blocks to the system.
std::vector<std::string> memcheck(const fs::path& log) {
  const std::string kinds = "definite,indirect";
  return {"valgrind",
          "--quiet",
          "--error-exitcode=199",
          "--leak-check=full",
          "--show-leak-kinds=" + kinds,
          "--errors-for-leak-kinds=" + kinds,
          "--log-file=" + log.string()};
}

}  // namespace

int runcase(int argc, char** argv) {
  const bool withmemcheck = argc == 4 && std::string(argv[1]) == "--memcheck";
  if (argc != 3 && !withmemcheck) {
    std::fprintf(stderr, "usage: caserunner [--memcheck] <calclist binary> <case folder>\n");
    return 2;
  }
  const fs::path binary = fs::absolute(argv[argc - 2]);
  const fs::path casedir = fs::absolute(argv[argc - 1]);
  const std::optional<fs::path> scratch = makescratch("calclist-case");
  if (!scratch) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path work = *scratch;
  const std::vector<fs::path> inputs = copycase(casedir, work);

  const int expectedstatus = std::atoi(slurp(casedir / "status").value_or("0").c_str());
  const std::optional<std::string> stdinname = slurp(casedir / "stdin");
  const fs::path log = work / ".valgrind";
  // A new session has no controlling terminal, so the banner goes to
  // standard error where it can be compared.
  command c{.dir = work,
            .in = stdinname ? stdinname->substr(0, stdinname->find('\n')) : "/dev/null",
            .out = work / ".stdout",
            .err = work / ".stderr"};
  if (withmemcheck) c.argv = memcheck(log);
  c.argv.push_back(binary);
  for (const std::string& a : arguments(casedir)) c.argv.push_back(a);
  const int status = runcommand(c);

  bool ok = true;
  if (status != expectedstatus) {
    std::fprintf(stderr, "exit status %d, expected %d\n", status, expectedstatus);
    ok = false;
  }
  ok &= same("stdout", slurp(casedir / "expected.stdout").value_or(""), readfile(c.out));
  ok &= same("stderr", slurp(casedir / "expected.stderr").value_or(""), readfile(c.err));

  const std::optional<std::string> expectedlist = slurp(casedir / "expected.hp");
  const std::optional<std::string> list = slurp(work / "doc.hp");
  if (expectedlist) {
    ok &= same("doc.hp", *expectedlist, list.value_or(""));
    if (!list) std::fprintf(stderr, "doc.hp was not written\n");
    ok &= list.has_value();
  } else if (list) {
    std::fprintf(stderr, "doc.hp exists but the case expects none\n");
    ok = false;
  }
  for (const fs::path& input : inputs)
    ok &= same(input.string() + " (must be unchanged)", readfile(casedir / input),
               readfile(work / input));

  if (withmemcheck) {
    const std::string report = readfile(log);
    if (!report.empty()) std::fprintf(stderr, "valgrind:\n%s", report.c_str());
    ok &= report.empty();
  }

  if (ok) {
    fs::remove_all(work);
  } else {
    std::fprintf(stderr, "case %s failed; its files are in %s\n", casedir.c_str(), work.c_str());
  }
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  try {
    return runcase(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "case %s failed: %s\n", argc > 1 ? argv[argc - 1] : "?", e.what());
    return 1;
  }
}

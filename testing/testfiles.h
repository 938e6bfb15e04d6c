// Files and folders under the running test's temporary directory, for the
// tests that need real files (descriptors, paths, links). Each test removes
// what it made.
#ifndef TESTING_TESTFILES_H_
#define TESTING_TESTFILES_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "testing/subprocess.h"

// A path in the temporary directory unique to the running test, and to this
// process: two runs of the tests at once use folders of their own.
inline std::string temppath(std::string_view name) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  return testing::TempDir() + info->test_suite_name() + "." + info->name() + "." +
         std::to_string(getpid()) + "." + std::string(name);
}

// Writes `bytes` to the file `path`, failing the test when it cannot.
inline void writebytes(const std::string& path, std::string_view bytes) {
  ASSERT_TRUE(spill(path, bytes)) << "cannot write " << path;
}

// A file of the running test, removed when it goes.
class tempfile {
 public:
  tempfile(std::string_view name, std::string_view bytes) : path(temppath(name)) {
    writebytes(path, bytes);
  }
  ~tempfile() { std::filesystem::remove(path); }
  tempfile(const tempfile&) = delete;
  tempfile& operator=(const tempfile&) = delete;
  const std::string path;
};

// A fresh working directory of the running test holding `files`, removed
// with everything in it when it goes.
class workdir {
 public:
  explicit workdir(std::initializer_list<std::pair<std::string, std::string>> files = {})
      : path(temppath("work")) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    for (const auto& [file, bytes] : files) writebytes(path + "/" + file, bytes);
  }
  ~workdir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  workdir(const workdir&) = delete;
  workdir& operator=(const workdir&) = delete;
  // The path of `file` in the directory.
  std::string operator/(std::string_view file) const { return path + "/" + std::string(file); }
  const std::string path;
};

#endif  // TESTING_TESTFILES_H_

// Small files under the running test's temporary directory, for the tests
// that need real files (descriptors, paths, links).
#ifndef TESTING_TESTFILES_H_
#define TESTING_TESTFILES_H_

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// A path in the temporary directory unique to the running test.
inline std::string temppath(std::string_view name) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  return testing::TempDir() + info->test_suite_name() + "." + info->name() + "." +
         std::string(name);
}

// Writes `bytes` to the file `path`, failing the test when it cannot.
inline void writebytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// Writes `bytes` to a fresh file and returns its path.
inline std::string writefile(std::string_view name, std::string_view bytes) {
  const std::string path = temppath(name);
  writebytes(path, bytes);
  return path;
}

inline std::string readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#endif  // TESTING_TESTFILES_H_

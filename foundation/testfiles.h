// Test helper: small files under the test's temporary directory.
#ifndef FOUNDATION_TESTFILES_H_
#define FOUNDATION_TESTFILES_H_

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

// Writes `bytes` to a fresh file and returns its path.
inline std::string writefile(std::string_view name, std::string_view bytes) {
  const std::string path = temppath(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline std::string readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#endif  // FOUNDATION_TESTFILES_H_

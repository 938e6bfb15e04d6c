// Shapers for tests and fuzz targets that read documents outside a run.
#ifndef TESTING_SHAPERS_H_
#define TESTING_SHAPERS_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "source/source.h"

// Hands each whole body line to f(line, number, store), keeping paragraphs
// when asked to.
template <class F>
class eachline final : public lineshaper {
 public:
  explicit eachline(F f, bool paragraphs = false) : f_(std::move(f)), paragraphs_(paragraphs) {}
  std::size_t keeps() const override { return std::string::npos; }
  bool paragraphs() const override { return paragraphs_; }
  bool joins() const override { return false; }
  void begin(long number, const linestyle&) override {
    number_ = number;
    line_.clear();
  }
  void add(std::string_view piece, const storeline&) override { line_.append(piece); }
  void end(const storeline& store) override { f_(line_, number_, store); }
  void discard() override {}
  bool fits(std::string_view) override { return true; }

 private:
  F f_;
  bool paragraphs_;
  long number_ = 0;
  std::string line_;
};

// Stores each body line as it is, cut to 255 bytes, unconverted: what a
// reader hands over.
class storeasis final : public lineshaper {
 public:
  std::size_t keeps() const override { return maxline; }
  bool paragraphs() const override { return false; }
  bool joins() const override { return false; }
  void begin(long, const linestyle&) override { line_.clear(); }
  void add(std::string_view piece, const storeline&) override {
    line_.append(piece.substr(0, maxline - std::min(maxline, line_.size())));
  }
  void end(const storeline& store) override { store(line_); }
  void discard() override {}
  bool fits(std::string_view) override { return true; }

 private:
  std::string line_;
};

#endif  // TESTING_SHAPERS_H_

#include "shaping/wrap.h"

#include <algorithm>

void wrapper::start(std::size_t later, bool split) {
  later_ = later == 0 ? width_ : later;
  split_ = split;
  pieces_ = 0;
  held_.clear();
  from_ = 0;
  quote_ = std::string::npos;
  looked_ = 0;
  blanksonly_ = true;
  blanks_ = 0;
  dropping_ = false;
}

std::size_t wrapper::nextquote(std::size_t at) {
  if (quote_ == std::string::npos || quote_ < at) {
    quote_ = held_.find(quote, quote_ == std::string::npos ? std::max(at, looked_) : at);
    looked_ = held_.size();
  }
  return std::min(quote_, held_.size());
}

void wrapper::drop(std::size_t n) {
  held_.erase(0, n);
  if (quote_ != std::string::npos && quote_ < n) {
    // Passed, and not looked for since: the look starts again.
    quote_ = std::string::npos;
    looked_ = 0;
    return;
  }
  if (quote_ != std::string::npos) quote_ -= n;
  looked_ = looked_ > n ? looked_ - n : 0;
}

std::size_t wrapper::fit(std::size_t at) {
  const std::size_t most = room();
  if (measure_.pixels) {
    std::size_t w = 0;
    for (std::size_t c; at < held_.size() &&
                        w + (c = measure_.of(static_cast<unsigned char>(held_[at]), form_)) <= most;
         ++at)
      w += c;
    return at;
  }
  // Every byte before the first mended double quote shows one character.
  const std::size_t plain = mendsquotes(form_) ? nextquote(at) : held_.size();
  if (plain - at >= most) return at + most;
  std::size_t w = plain - at;
  at = plain;
  for (std::size_t c; at < held_.size() && w + (c = shownwidth(held_[at], form_)) <= most; ++at)
    w += c;
  return at;
}

void wrapper::add(std::string_view text, const takepiece& piece) {
  if (split_) blanksonly_ = false;
  if (blanksonly_) {
    const std::size_t word = text.find_first_not_of(' ');
    if (word == std::string_view::npos) {
      blanks_ += text.size();
      return;
    }
    // Not a line of blanks only: its leading blanks make whole pieces while
    // more than a width of them is left, the rest go with what follows.
    blanks_ += word;
    for (; blanks_ > blanksroom(); blanks_ -= blanksroom())
      give(std::string(blanksroom(), ' '), piece);
    held_.assign(blanks_, ' ');
    blanksonly_ = false;
    text.remove_prefix(word);
  }
  if (dropping_) {
    const std::size_t word = text.find_first_not_of(' ');
    if (word == std::string_view::npos) return;
    dropping_ = false;
    text.remove_prefix(word);
  }
  held_.append(text);
  settle(false, piece);
}

void wrapper::finish(const takepiece& piece) {
  if (blanksonly_) {
    if (blanks_ > 0) give(std::string(std::min(blanks_, blanksroom()), ' '), piece);
    return;
  }
  if (!dropping_) settle(true, piece);
}

void wrapper::settle(bool final, const takepiece& piece) {
  const std::string_view line = held_;
  std::size_t p = from_;
  // With more than a width left a piece cannot reach the end of what is
  // held, so it is settled; at the end every piece is.
  while (p < line.size() && (final || line.size() - p > room())) {
    const std::size_t e = fit(p);
    if (e == line.size()) {
      give(line.substr(p), piece);
      p = e;
      break;
    }
    if (split_) {
      give(line.substr(p, e - p), piece);
      p = e;
      continue;
    }
    // The last blank at or before e, not before p, and the run of blanks it
    // is in; the line's leading blanks are no place to break. Looking no
    // further back than p keeps the whole line linear.
    std::size_t q = e;
    while (q > p && line[q] != ' ') --q;
    std::size_t r = q;
    while (r > p && line[r - 1] == ' ') --r;
    if (line[q] != ' ' || r == p) {
      give(line.substr(p, e - p), piece);
      p = e;
      continue;
    }
    give(line.substr(p, r - p), piece);
    while (q < line.size() && line[q] == ' ') ++q;
    p = q;
    // The run may go on in what comes next.
    if (p == line.size()) dropping_ = true;
  }
  // Keep what is held to about a piece: drop what is settled once it is
  // most of the buffer.
  if (p >= held_.size() / 2) {
    drop(p);
    p = 0;
  }
  from_ = p;
}

#include "foundation/storedtext.h"

#include <cstring>

void textarena::newblock() {
  // What is left of the block before is not used again: a text takes at
  // most 255 bytes, little of a block.
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(blocksize));
  next_ = blocks_.back().get();
  left_ = blocksize;
}

void storedtext::grow(std::string_view s) {
  // The old bytes stay until the new ones are copied: s may be part of them.
  char* fresh = arena_ != nullptr ? arena_->take(s.size()) : new char[s.size()];
  std::memcpy(fresh, s.data(), s.size());
  if (arena_ == nullptr) delete[] bytes_;
  bytes_ = fresh;
  room_ = static_cast<std::uint8_t>(s.size());
}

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
  const std::size_t n = header + s.size();
  unsigned char* fresh =
      arena_ != nullptr ? reinterpret_cast<unsigned char*>(arena_->take(n)) : new unsigned char[n];
  fresh[length] = static_cast<unsigned char>(s.size());
  fresh[room] = static_cast<unsigned char>(s.size());
  std::memcpy(fresh + header, s.data(), s.size());
  if (arena_ == nullptr) delete[] held_;
  held_ = fresh;
}

// What a run tells of the bytes of 128 and above that its table left as
// they were, once every text is converted: the distinct sequences (the
// first five named, then how many more), at the first place. When a byte
// left is not UTF-8 while the table's keys are, the source is in another
// encoding: that is told instead, with how to convert the source. An empty
// table converts nothing on purpose, and nothing is told. Where UTF-8
// characters are told, --missing is named, unless it was given.
#ifndef SHAPING_UNCONVERTED_H_
#define SHAPING_UNCONVERTED_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "source/document.h"
#include "table/keyscan.h"
#include "table/tcvtlist.h"

class unconvertednotes {
 public:
  // Made once the run's warnings are set (quiet, verbose); `cvts` outlives
  // the notes. `hinted` when --missing was not given.
  explicit unconvertednotes(const tcvtlist& cvts, bool hinted = true);
  // Notes every sequence the converted text `text` of `line` of `source`
  // was left with: those that hold the bytes of the runs `left`.
  void operator()(std::string_view source, long line, std::string_view text,
                  const std::vector<leftrun>& left);
  // Tells what was noted of the document `doc`; `inputfile` is the source's
  // name as given (empty for standard input).
  void tell(std::string_view inputfile, const tdocument& doc);

 private:
  // The table, whose keys are looked at only when the source's bytes are
  // not UTF-8.
  const tcvtlist* cvts_;
  bool told_;
  // Whether every place is told, as the run's warnings were set when the
  // notes began: asked once, not for each of thousands of sequences.
  bool verbose_;
  bool hinted_;
  // Whether what is told of the sequences `which` names --missing: one of
  // them is a UTF-8 character.
  bool hint(const std::vector<std::size_t>& which) const;
  std::string source_;
  std::vector<long> lines_;
  struct sequence {
    std::string bytes;
    long first;  // the first line it was left at
    std::size_t count;
  };
  // The sequences `which` named, the first `most` of them, with how often
  // each was left when `counted`.
  std::string listed(const std::vector<std::size_t>& which, std::size_t most,
                     bool counted = false) const;
  void telleveryplace();
  // Notes that `line` of `source` was left with sequences; false when
  // nothing is told.
  bool noteline(std::string_view source, long line);
  // Notes one sequence left at `line`: a UTF-8 sequence or a lone byte.
  void note(long line, std::string_view sequence);

  // The distinct sequences, and where each is among them by its bytes and
  // length.
  std::vector<sequence> sequences_;
  std::unordered_map<std::uint64_t, std::size_t> index_;
  struct recent {
    std::uint64_t key = 0;
    std::size_t index = 0;
  };
  std::array<recent, 256> recent_{};
  // When verbose, every line a sequence was left at, and which.
  std::vector<std::pair<long, std::size_t>> places_;
};

#endif  // SHAPING_UNCONVERTED_H_

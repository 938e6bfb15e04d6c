// The converter's scan of the conversion table. It finds what the greedy
// rule finds with a plain scan in table order (find):
//
// - the keys are a trie: each node is a prefix of some key, and holds the
//   first entry in table order whose key begins with it; the candidate is
//   the longest prefix of the text that is a node, and its entry the node's
//   first. A key's field holds 0 past its end, which a 0 byte of a text
//   matches: the walk carries, beside the node, the first entry whose key
//   ended at a prefix the text's bytes since were all 0. The branch of the
//   keys that begin with a byte is built when a text first holds that byte
//   where a candidate begins, so that a short document does not pay for a
//   table of thousands of entries;
// - most candidates are told by a text's first three bytes: each node of
//   depth 1, and each of depth 2 with children, keeps the answer for every
//   byte that may follow it (the candidate found, or the row to go on in,
//   or none, where the walk must tell: a 0 byte, a deeper key);
// - the bytes of a text that begin no key are passed over 16 at a time while
//   the bytes keys begin with make at most 8 ranges of consecutive bytes, or
//   the ASCII ones do (a byte of 128 and above is then looked up), and
//   copied in runs; 16 ASCII bytes are passed over without a compare while
//   every key that begins with an ASCII byte goes beyond ASCII at its
//   second, and an ASCII text is its own result while every key holds a
//   byte beyond ASCII (as every key of the shipped table does).
//
// Every read past the end of a text falls in a margin this file keeps
// itself; callers hand over string views and get exact results.
#ifndef TABLE_KEYSCAN_H_
#define TABLE_KEYSCAN_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/tcvt.h"

// `count` bytes of 128 and above from `at` of a converted text, copied rather
// than given by the table. A text's runs come in order, and a run may end
// where the next begins.
struct leftrun {
  std::size_t at;
  std::size_t count;
  bool operator==(const leftrun&) const = default;
};

class keyscan {
 public:
  // A range of consecutive bytes as 16 lanes compare it: a byte b is in it
  // when b + shift, as a signed byte, is below bound.
  struct byterange {
    std::array<unsigned char, 16> shift;
    std::array<unsigned char, 16> bound;
  };

  keyscan();

  // Adds `entry`, which comes after every entry added before it. Its key is
  // not empty (an empty line ends a table).
  void add(const tcvt& entry);

  // True when some key begins with b: a one-byte candidate b finds an entry.
  bool beginskey(unsigned char b) const { return bucketfirst_[b] >= 0; }
  // True while every key holds a byte beyond ASCII: an ASCII text is then
  // its own result.
  bool keepsascii() const { return !asciikey_; }
  // True when b can be part of a candidate: a byte of some key, or 0, which
  // a key's padding matches. A text converts alike in parts split before
  // any other byte, since no candidate reaches over it.
  bool incandidate(unsigned char b) const { return b == 0 || keybytes_[b]; }

  // Converts `text` by the greedy rule and gives the result: `text` itself
  // when none of its bytes begins a key, else the first bytes of `out`.
  // Appends to `unconverted` where the result holds bytes of 128 and above
  // that were copied rather than given by the table, in runs. Builds what it
  // needs of the trie: the conversions of one scan go one at a time.
  std::string_view convert(std::string_view text, std::string& out,
                           std::vector<leftrun>& unconverted) const;

 private:
  static constexpr std::size_t fewranges = 8;
  // Texts and results are kept with this many bytes past their end, so that
  // 16-byte loads and 32-byte copies never leave them.
  static constexpr std::size_t slack = 32;
  static constexpr std::uint64_t noedge = ~std::uint64_t{0};

  // Each entry's key length and replacement (where it begins in texts_, its
  // length, its first byte), read together when a candidate is taken.
  struct entryinfo {
    std::uint32_t start;
    std::uint8_t length;
    std::uint8_t size;
    unsigned char code;
  };
  // The longest prefix of a text that is a node, and its entry (returned
  // whole, so that neither lives in memory).
  struct candidate {
    std::size_t length;
    int first;
  };
  // The tables a conversion reads, as plain pointers. A conversion stores
  // bytes, and a byte stored may alias any member, which the compiler would
  // then load again after each store; a local copy of the pointers it need
  // not.
  struct tables {
    const std::uint32_t* answers;
    const int* rootanswers;
    const int* nodefirst;
    const int* nodeend;
    const int* nodechildren;
    const int* directof;
    const std::array<int, 256>* direct;
    const std::uint64_t* edges;
    const int* edgechild;
    std::size_t edgemask;
    const entryinfo* entries;
    const char* texts;
    // The child of `node` by byte b, or -1.
    int child(int node, unsigned char b) const;
    // Where `edge` is in the hash table, or the free slot where it goes.
    std::size_t edgeslot(std::uint64_t edge) const;
    candidate longestat(const unsigned char* text, std::size_t avail) const;
  };
  // An answer, one 32-bit word: its kind, and for a candidate its length,
  // whether it is its entry's key, whether the replacement is one code,
  // that code, and the entry; for a row to go on in, the row.
  enum answerkind : std::uint32_t { found, foundifnext, goon, walk };
  static constexpr std::uint32_t answerkindmask = 3;
  static constexpr int answerlengthshift = 2;
  static constexpr std::uint32_t answeriskey = 1u << 4;
  static constexpr std::uint32_t answersingle = 1u << 5;
  static constexpr int answercodeshift = 8;
  static constexpr int answerindexshift = 16;
  // The answer for a byte after `node`, of depth `depth` (1 or 2), by which
  // its child is `next` (-1 for none).
  std::uint32_t answerfor(int node, int depth, int next) const;
  // Of a candidate `length` bytes long whose entry, `first`, is e: whether
  // it is the key, the code, the entry (the walk gives longer lengths than
  // an answer holds); and its whole answer.
  static std::uint32_t candidatebits(const entryinfo& e, std::size_t length, int first);
  std::uint32_t candidateanswer(answerkind kind, std::size_t length, int first) const;
  // Gives `node` its row of answers; sets the answer for `byte` in it.
  void makeanswers(int node, int depth) const;
  void setanswer(int node, int depth, unsigned char byte, int next) const;
  tables view() const;
  static candidate paddedwalk(tables t, const unsigned char* text, std::size_t avail, std::size_t c,
                              int node, int first);
  void markkeybytes(const unsigned char* text, std::size_t n,
                    std::array<std::uint64_t, 4>& marks) const;
  // The length of the result in `out`, or ownresult, `out` untouched, when
  // the text is its own result.
  static constexpr std::size_t ownresult = ~std::size_t{0};
  std::size_t run(const unsigned char* T, std::size_t n, std::string& out,
                  std::vector<leftrun>& unconverted) const;
  static void copyrun(unsigned char* to, const unsigned char* from, std::size_t count,
                      std::size_t at, std::vector<leftrun>& unconverted);
  static unsigned char* grow(std::string& out, std::size_t& size, std::size_t need);
  // The child of `node` by byte b, made for entry k when there is none.
  int makechild(int node, unsigned char b, int k) const;
  // A new node whose first entry is k, finding its children by byte or not.
  int makenode(int k, bool bybyte) const;
  // Builds the branch of the keys that begin with b, entry by entry in table
  // order; puts entry k's key in the trie.
  void buildbranch(unsigned char b) const;
  void insert(int k) const;
  // Counts and keeps the ranges of the bytes keys begin with, again.
  void makeranges();

  int count_ = 0;
  std::vector<entryinfo> entries_;
  std::string texts_;
  // Each entry's key, and where it begins in keys_; the entries whose keys
  // begin with a byte, linked in table order: the first (-1 for none), the
  // last, and after each entry the next.
  std::string keys_;
  std::vector<std::uint32_t> keyat_;
  std::array<int, 256> bucketfirst_;
  std::array<int, 256> bucketlast_;
  std::vector<int> bucketnext_;
  // The trie and its answers, built a branch at a time as conversions need
  // them (buildbranch): what a conversion finds does not depend on when.
  // The rows of answers, row 0 all walks, for the bytes whose branch is not
  // built; each node's row (-1 for none), and the root's children's by their
  // byte.
  mutable std::vector<std::array<std::uint32_t, 256>> answers_;
  mutable std::vector<int> answerrow_;
  mutable std::array<int, 256> rootanswers_{};
  // The trie, node 0 its root. For each node: the first entry whose key
  // begins with it, the first whose key is it (-1 for none), and how many
  // children it has. The children of the root and of its children by byte
  // (directof_ tells which of direct_, -1 for none); every other child in a
  // hash table of edges (node << 8 | byte), open addressing, at most half
  // full.
  mutable std::vector<int> nodefirst_;
  mutable std::vector<int> nodeend_;
  mutable std::vector<int> nodechildren_;
  mutable std::vector<int> directof_;
  mutable std::vector<std::array<int, 256>> direct_;
  mutable std::vector<std::uint64_t> edges_;
  mutable std::vector<int> edgechild_;
  mutable std::size_t edgecount_ = 0;
  std::array<bool, 256> keybytes_{};
  // Whether some key is ASCII throughout; the most ASCII bytes a key begins
  // with before its first byte of 128 and above, 2 standing for more and
  // for a key ASCII throughout (the shipped table's one key that begins
  // with an ASCII byte is "x" and a combining macron: 1).
  bool asciikey_ = false;
  std::size_t asciilead_ = 0;
  // The bytes keys begin with, in order; their ranges, and those of the
  // ASCII ones: how many, and the first few.
  std::vector<unsigned char> firstbytes_;
  std::size_t ranges_ = 0;
  std::array<byterange, fewranges> firstranges_{};
  std::size_t asciiranges_ = 0;
  std::array<byterange, fewranges> asciifirstranges_{};
  // Whether any key begins with a byte of 128 and above, and with one of 80
  // to BF (a UTF-8 continuation byte, which most UTF-8 text holds plenty of).
  bool highfirsts_ = false;
  bool continuationfirsts_ = false;
};

#endif  // TABLE_KEYSCAN_H_

#include "table/keyscan.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/byteclass.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Appends a run from base + k for each run of set bits from bit k of
// `bits`: few, and rare.
[[gnu::noinline]] void notebits(std::uint32_t bits, std::size_t base, std::vector<leftrun>& out) {
  while (bits != 0) {
    const auto start = static_cast<unsigned>(__builtin_ctz(bits));
    // The set bits from `start` on, with zeros above bit 31.
    const std::uint64_t from = bits >> start;
    out.push_back({base + start, static_cast<std::size_t>(__builtin_ctzll(~from))});
    // Adding the run's lowest bit clears the run.
    bits &= bits + (bits & (0u - bits));
  }
}

// The bytes of 128 and above among the n (at most 32) at p, as bits; p is
// readable 32 bytes past its start.
inline std::uint32_t highbits(const unsigned char* p, std::size_t n) {
  std::uint32_t high = 0;
#if defined(__SSE2__)
  high = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
  high |= static_cast<std::uint32_t>(
              _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))))
          << 16;
#else
  for (std::size_t k = 0; k < 32; ++k) high |= static_cast<std::uint32_t>(p[k] >> 7) << k;
#endif
  return n < 32 ? high & ((std::uint32_t{1} << n) - 1) : high;
}

#if defined(__SSE2__)
// One marking of the bytes that begin keys by comparing 16 at a time with
// `ranges`, each held in lanes; when `lookup`, a byte of 128 and above is
// looked up in `first` (an entry whose key begins with it, or -1) instead.
struct lanepass {
  const unsigned char* text;
  std::size_t n;
  const keyscan::byterange* ranges;
  // The most ASCII bytes a key begins with before its first of 128 and
  // above, 2 for more and for a key ASCII throughout.
  std::size_t asciilead;
  bool lookup;
  // Whether some key begins with a UTF-8 continuation byte.
  bool continuations;
  const std::array<int, 256>& first;

  template <std::size_t D>
  void mark(std::array<std::uint64_t, 4>& marks) const {
    __m128i shift[D == 0 ? 1 : D];
    __m128i bound[D == 0 ? 1 : D];
    for (std::size_t f = 0; f < D; ++f) {
      shift[f] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ranges[f].shift.data()));
      bound[f] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ranges[f].bound.data()));
    }
    for (std::size_t i = 0; i < n; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      const auto highs = static_cast<unsigned>(_mm_movemask_epi8(bytes));
      // A key that goes beyond ASCII at its first or second byte begins in
      // 16 ASCII bytes at most at the last, going on in the next 16; a
      // candidate at any other is that one byte, copied as a byte that
      // begins no key is.
      if (highs == 0 && asciilead < 2) {
        if (asciilead == 1 && first[text[i + 15]] >= 0)
          marks[i / 64] |= std::uint64_t{1} << (i % 64 + 15);
        continue;
      }
      __m128i hits = _mm_setzero_si128();
      for (std::size_t f = 0; f < D; ++f)
        hits = _mm_or_si128(hits, _mm_cmplt_epi8(_mm_add_epi8(bytes, shift[f]), bound[f]));
      auto found = static_cast<unsigned>(_mm_movemask_epi8(hits));
      if (lookup) {
        // Bytes C0 to FF, as signed bytes above BF; continuation bytes only
        // when some key begins with one.
        const unsigned looked =
            continuations ? highs
                          : highs & static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(
                                        bytes, _mm_set1_epi8(static_cast<char>(0xBF)))));
        for (auto high = looked; high != 0; high &= high - 1) {
          const unsigned k = static_cast<unsigned>(__builtin_ctz(high));
          if (first[text[i + k]] >= 0) found |= 1u << k;
        }
      }
      marks[i / 64] |= static_cast<std::uint64_t>(found) << (i % 64);
    }
  }
};

// lanepass::mark for each count of ranges D..., by count.
template <std::size_t... D>
constexpr auto markers(std::index_sequence<D...>) {
  return std::array{&lanepass::mark<D>...};
}
#endif

}  // namespace

std::size_t keyscan::tables::edgeslot(std::uint64_t edge) const {
  std::size_t slot = static_cast<std::size_t>((edge * 0x9E3779B97F4A7C15u) >> 32) & edgemask;
  while (edges[slot] != noedge && edges[slot] != edge) slot = (slot + 1) & edgemask;
  return slot;
}

inline int keyscan::tables::child(int node, unsigned char b) const {
  const auto n = static_cast<std::size_t>(node);
  if (nodechildren[n] == 0) return -1;
  if (directof[n] >= 0) return direct[static_cast<std::size_t>(directof[n])][b];
  const std::uint64_t edge = static_cast<std::uint64_t>(node) << 8 | b;
  const std::size_t slot = edgeslot(edge);
  return edges[slot] == edge ? edgechild[slot] : -1;
}

// Copies the `count` bytes at `from` to `to`, where the result has `at`
// bytes before, and notes where its bytes of 128 and above land (read from
// the text, not from the bytes just stored). Most runs are short: those are
// copied as one block of `slack` bytes, both sides having room.
inline void keyscan::copyrun(unsigned char* to, const unsigned char* from, std::size_t count,
                             std::size_t at, std::vector<leftrun>& unconverted) {
  static_assert(slack == 32, "highbits takes 32 bytes");
  if (count <= slack) {
    std::memcpy(to, from, slack);
    if (const std::uint32_t high = highbits(from, count); high != 0)
      notebits(high, at, unconverted);
    return;
  }
  std::memcpy(to, from, count);
  for (std::size_t k = 0; k < count; k += 32) {
    if (const std::uint32_t high = highbits(from + k, count - k); high != 0)
      notebits(high, at + k, unconverted);
  }
}

// Makes `out` hold at least `need` bytes and its margin, at least
// twice its size; returns its bytes.
unsigned char* keyscan::grow(std::string& out, std::size_t& size, std::size_t need) {
  size = std::max(2 * size, need + slack);
  out.resize(size);
  return reinterpret_cast<unsigned char*>(out.data());
}

keyscan::tables keyscan::view() const {
  return {answers_.front().data(), rootanswers_.data(), nodefirst_.data(), nodeend_.data(),
          nodechildren_.data(),    directof_.data(),    direct_.data(),    edges_.data(),
          edgechild_.data(),       edges_.size() - 1,   entries_.data(),   texts_.data()};
}

keyscan::keyscan() {
  makenode(0, true);
  answers_.emplace_back().fill(walk);
  bucketfirst_.fill(-1);
  bucketlast_.fill(-1);
}

int keyscan::makechild(int node, unsigned char b, int k) const {
  const int found = view().child(node, b);
  if (found >= 0) return found;
  // The root's children look theirs up by byte too.
  const int made = makenode(k, node == 0);
  ++nodechildren_[static_cast<std::size_t>(node)];
  if (directof_[static_cast<std::size_t>(node)] >= 0) {
    direct_[static_cast<std::size_t>(directof_[static_cast<std::size_t>(node)])][b] = made;
    return made;
  }
  if (2 * (edgecount_ + 1) > edges_.size()) {
    // Twice the room, every edge put again.
    std::vector<std::uint64_t> old = std::move(edges_);
    std::vector<int> oldchild = std::move(edgechild_);
    edges_.assign(std::max<std::size_t>(64, 2 * old.size()), noedge);
    edgechild_.assign(edges_.size(), -1);
    for (std::size_t e = 0; e < old.size(); ++e) {
      if (old[e] == noedge) continue;
      const std::size_t slot = view().edgeslot(old[e]);
      edges_[slot] = old[e];
      edgechild_[slot] = oldchild[e];
    }
  }
  const std::uint64_t edge = static_cast<std::uint64_t>(node) << 8 | b;
  const std::size_t slot = view().edgeslot(edge);
  edges_[slot] = edge;
  edgechild_[slot] = made;
  ++edgecount_;
  return made;
}

int keyscan::makenode(int k, bool bybyte) const {
  const int made = static_cast<int>(nodefirst_.size());
  nodefirst_.push_back(k);
  nodeend_.push_back(-1);
  nodechildren_.push_back(0);
  answerrow_.push_back(-1);
  directof_.push_back(bybyte ? static_cast<int>(direct_.size()) : -1);
  if (bybyte) direct_.emplace_back().fill(-1);
  return made;
}

std::uint32_t keyscan::candidatebits(const entryinfo& e, std::size_t length, int first) {
  // The key begins with the candidate, so equal lengths mean equal keys.
  std::uint32_t a = static_cast<std::uint32_t>(first) << answerindexshift;
  if (e.length == length) a |= answeriskey;
  if (e.size == 1) a |= answersingle | std::uint32_t{e.code} << answercodeshift;
  return a;
}

std::uint32_t keyscan::candidateanswer(answerkind kind, std::size_t length, int first) const {
  return kind | static_cast<std::uint32_t>(length) << answerlengthshift |
         candidatebits(entries_[static_cast<std::size_t>(first)], length, first);
}

std::uint32_t keyscan::answerfor(int node, int depth, int next) const {
  const auto d = static_cast<std::size_t>(depth);
  if (next < 0) return candidateanswer(found, d, nodefirst_[static_cast<std::size_t>(node)]);
  const auto n = static_cast<std::size_t>(next);
  if (nodechildren_[n] == 0) return candidateanswer(foundifnext, d + 1, nodefirst_[n]);
  if (depth == 1 && answerrow_[n] >= 0)
    return goon | static_cast<std::uint32_t>(answerrow_[n]) << answerindexshift;
  return walk;
}

// A node is given its row when it has one child, the one the key being
// added goes on in, whose answer is set after.
void keyscan::makeanswers(int node, int depth) const {
  answerrow_[static_cast<std::size_t>(node)] = static_cast<int>(answers_.size());
  std::array<std::uint32_t, 256>& row = answers_.emplace_back();
  row.fill(candidateanswer(found, static_cast<std::size_t>(depth),
                           nodefirst_[static_cast<std::size_t>(node)]));
  row[0] = walk;
}

void keyscan::setanswer(int node, int depth, unsigned char byte, int next) const {
  // After a 0 byte, which a key's padding matches, the walk tells.
  if (byte != 0)
    answers_[static_cast<std::size_t>(answerrow_[static_cast<std::size_t>(node)])][byte] =
        answerfor(node, depth, next);
}

void keyscan::add(const tcvt& entry) {
  const int k = count_++;
  const std::string_view key = entry.inp.view();
  // How many ASCII bytes the key begins with.
  std::size_t lead = key.size();
  for (std::size_t c = key.size(); c-- > 0;) {
    const auto b = static_cast<unsigned char>(key[c]);
    keybytes_[b] = true;
    if (b >= 0x80) lead = c;
  }
  asciikey_ = asciikey_ || lead == key.size();
  asciilead_ = std::max(asciilead_, lead == key.size() ? 2 : std::min<std::size_t>(lead, 2));
  keyat_.push_back(static_cast<std::uint32_t>(keys_.size()));
  keys_ += key;
  const std::string_view out = entry.out.view();
  entries_.push_back(
      {static_cast<std::uint32_t>(texts_.size()), entry.inp.len,
       static_cast<std::uint8_t>(out.size()),
       out.empty() ? static_cast<unsigned char>(0) : static_cast<unsigned char>(out[0])});
  texts_ += out;
  const unsigned char first = entry.inp.data[0];
  bucketnext_.push_back(-1);
  if (bucketfirst_[first] >= 0) {
    bucketnext_[static_cast<std::size_t>(bucketlast_[first])] = k;
    bucketlast_[first] = k;
    // A branch a conversion has built takes the key at once.
    if (direct_[0][first] >= 0) insert(k);
    return;
  }
  bucketfirst_[first] = bucketlast_[first] = k;
  if (first >= 0x80) {
    highfirsts_ = true;
    if (first < 0xC0) continuationfirsts_ = true;
  }
  firstbytes_.insert(std::lower_bound(firstbytes_.begin(), firstbytes_.end(), first), first);
  makeranges();
}

void keyscan::buildbranch(unsigned char b) const {
  for (int k = bucketfirst_[b]; k >= 0; k = bucketnext_[static_cast<std::size_t>(k)]) insert(k);
}

void keyscan::insert(int k) const {
  const entryinfo& e = entries_[static_cast<std::size_t>(k)];
  const auto* key =
      reinterpret_cast<const unsigned char*>(keys_.data()) + keyat_[static_cast<std::size_t>(k)];
  int node = 0;
  // The nodes of depth 1 to 3 the key passes.
  std::array<int, 4> path{};
  for (std::size_t c = 0; c < e.length; ++c) {
    node = makechild(node, key[c], k);
    if (c < 3) path[c + 1] = node;
  }
  if (nodeend_[static_cast<std::size_t>(node)] < 0) nodeend_[static_cast<std::size_t>(node)] = k;
  // The answers the key changes: those for its third and second bytes, in
  // that order, since the answer for the second may go on in the row the
  // node of depth 2 is given.
  if (e.length >= 3) {
    if (answerrow_[static_cast<std::size_t>(path[2])] < 0) makeanswers(path[2], 2);
    setanswer(path[2], 2, key[2], path[3]);
  }
  if (answerrow_[static_cast<std::size_t>(path[1])] < 0) {
    makeanswers(path[1], 1);
    rootanswers_[key[0]] = answerrow_[static_cast<std::size_t>(path[1])];
  }
  if (e.length >= 2) setanswer(path[1], 1, key[1], path[2]);
}

void keyscan::makeranges() {
  ranges_ = 0;
  asciiranges_ = 0;
  const auto keep = [](std::array<byterange, fewranges>& kept, std::size_t& count, int lo, int hi) {
    if (count < fewranges) {
      // b - lo + 80h, as a signed byte, is -128 + (b - lo) in the range and
      // at least -128 + its width past it; a width of 255 at most keeps
      // the bound a signed byte.
      kept[count].shift.fill(static_cast<unsigned char>(0x80 - lo));
      kept[count].bound.fill(static_cast<unsigned char>(hi - lo + 1 - 128));
    }
    ++count;
  };
  for (std::size_t k = 0; k < firstbytes_.size();) {
    const int lo = firstbytes_[k];
    int hi = lo;
    for (++k; k < firstbytes_.size() && firstbytes_[k] == hi + 1 && hi - lo < 254; ++k) ++hi;
    keep(firstranges_, ranges_, lo, hi);
    if (lo < 0x80) keep(asciifirstranges_, asciiranges_, lo, std::min(hi, 0x7F));
  }
}

// Marks the positions below n (at most 256) of `text` whose byte begins a
// key: bit k % 64 of marks[k / 64]. `text` is readable 16 bytes past n.
inline void keyscan::markkeybytes(const unsigned char* text, std::size_t n,
                                  std::array<std::uint64_t, 4>& marks) const {
  marks = {};
#if defined(__SSE2__)
  // The ranges of the bytes that begin keys are compared 16 lanes at a time;
  // when there are more than a few, those of the ASCII ones are, and a byte
  // of 128 and above (of a UTF-8 character) is looked up.
  const bool few = ranges_ <= fewranges;
  if (few || asciiranges_ <= fewranges) {
    const lanepass pass{.text = text,
                        .n = n,
                        .ranges = few ? firstranges_.data() : asciifirstranges_.data(),
                        .asciilead = asciilead_,
                        .lookup = !few && highfirsts_,
                        .continuations = continuationfirsts_,
                        .first = bucketfirst_};
    // The compares unrolled for each count of ranges, the ranges held in
    // registers.
    static constexpr auto byranges = markers(std::make_index_sequence<fewranges + 1>());
    (pass.*byranges[few ? ranges_ : asciiranges_])(marks);
    // Bytes past n were compared too, but only in the word that holds n: a
    // block begins below n.
    if (n % 64 != 0) marks[n / 64] &= (std::uint64_t{1} << (n % 64)) - 1;
    return;
  }
#endif
  for (std::size_t i = 0; i < n; ++i)
    if (beginskey(text[i])) marks[i / 64] |= std::uint64_t{1} << (i % 64);
}

// The walk down the trie gives what lengthening the candidate one byte at a
// time, with a lookup for each length, gives. Reads text[0, avail).
inline keyscan::candidate keyscan::tables::longestat(const unsigned char* text,
                                                     std::size_t avail) const {
  int node = direct[0][text[0]];
  if (node < 0) return {0, 0};
  int first = nodefirst[static_cast<std::size_t>(node)];
  // The root's children find theirs by byte: the second byte, the most
  // keys' last, without the general step.
  if (avail < 2 || text[1] == 0)
    return avail < 2 ? candidate{avail, first} : paddedwalk(*this, text, avail, 1, node, first);
  node = direct[static_cast<std::size_t>(directof[static_cast<std::size_t>(node)])][text[1]];
  if (node < 0) return {1, first};
  first = nodefirst[static_cast<std::size_t>(node)];
  if (nodechildren[static_cast<std::size_t>(node)] == 0 && (avail == 2 || text[2] != 0))
    return {2, first};
  for (std::size_t c = 2; c < avail; ++c) {
    if (text[c] == 0) return paddedwalk(*this, text, avail, c, node, first);
    node = child(node, text[c]);
    if (node < 0) return {c, first};
    first = nodefirst[static_cast<std::size_t>(node)];
  }
  return {avail, first};
}

// The walk from text[c], a 0, at `node`: a key that ends at a prefix the
// text's bytes since are all 0 still agrees, by its padding.
keyscan::candidate keyscan::paddedwalk(tables t, const unsigned char* text, std::size_t avail,
                                       std::size_t c, int node, int first) {
  // The first entry whose key so ended; -1 for none.
  int padded = -1;
  for (; c < avail; ++c) {
    const unsigned char b = text[c];
    if (b != 0) {
      padded = -1;
    } else if (node >= 0) {
      const int ended = t.nodeend[static_cast<std::size_t>(node)];
      if (ended >= 0 && (padded < 0 || ended < padded)) padded = ended;
    }
    node = node >= 0 ? t.child(node, b) : -1;
    if (node < 0 && padded < 0) return {c, first};
    const int below = node < 0 ? padded : t.nodefirst[static_cast<std::size_t>(node)];
    first = padded < 0 ? below : std::min(padded, below);
  }
  return {avail, first};
}

// Converts the n bytes of T into the first bytes of out and gives how many
// they are, or ownresult, out untouched, when T is its own result. T is
// readable `slack` bytes past n, which are 0.
std::size_t keyscan::run(const unsigned char* T, std::size_t n, std::string& out,
                         std::vector<leftrun>& unconverted) const {
  // A text whose bytes begin no key, as most lines of a document, is its own
  // result: only its bytes of 128 and above are noted.
  std::array<std::uint64_t, 4> first;
  markkeybytes(T, std::min<std::size_t>(256, n), first);
  if (n <= 256 && (first[0] | first[1] | first[2] | first[3]) == 0) {
    for (std::size_t k = 0; k < n; k += slack)
      if (const std::uint32_t high = highbits(T + k, n - k); high != 0)
        notebits(high, k, unconverted);
    return ownresult;
  }
  tables t = view();
  // The result, out's first bytes, is as long as the text unless
  // replacements are longer than their keys. out always has room for the
  // rest of the text copied as it is, and `slack` bytes more: a one-code
  // replacement takes no more room than its key, so only a replacement text
  // needs a look at it. out keeps the size it grew to, so that no call
  // fills bytes it already had. Locals only, no lambdas capturing them: a
  // byte stored through s could alias anything whose address is taken.
  if (out.size() < n + slack) out.resize(n + slack);
  std::size_t size = out.size();
  auto* s = reinterpret_cast<unsigned char*>(out.data());
  std::size_t sp = 0;
  // A byte that begins no key finds no entry, and a candidate that is no
  // key is copied: the bytes from `copied` up to the next key found are
  // copied as one run. The bytes that begin a key are marked 256 bytes of
  // the text at a time; a marked byte inside a candidate already taken is
  // passed over.
  std::size_t i = 0;
  std::size_t copied = 0;
  for (std::size_t window = 0; window < n; window += 256) {
    std::array<std::uint64_t, 4> marks = first;
    if (window > 0) markkeybytes(T + window, std::min<std::size_t>(256, n - window), marks);
    for (std::size_t w = 0; w < marks.size(); ++w) {
      for (std::uint64_t m = marks[w]; m != 0; m &= m - 1) {
        const std::size_t at = window + 64 * w + static_cast<std::size_t>(__builtin_ctzll(m));
        if (at < i) continue;
        i = at;
        // The candidate from the answers. Past the text they read its
        // margin's 0 bytes, for which the answer is always the walk, which
        // reads no further than the text.
        const unsigned char* p = T + i;
        std::uint32_t a = t.answers[static_cast<std::size_t>(t.rootanswers[p[0]]) * 256 + p[1]];
        if ((a & answerkindmask) == goon)
          a = t.answers[static_cast<std::size_t>(a >> answerindexshift) * 256 + p[2]];
        if ((a & answerkindmask) == foundifnext && p[a >> answerlengthshift & 3] == 0) a = walk;
        std::size_t len = a >> answerlengthshift & 3;
        if ((a & answerkindmask) == walk) {
          // Row 0, all walks, answers for a byte whose branch is not built.
          if (t.direct[0][p[0]] < 0) {
            buildbranch(p[0]);
            t = view();
          }
          const auto [walked, hit] = t.longestat(p, std::min(maxkey, n - i));
          len = walked;
          a = candidatebits(t.entries[static_cast<std::size_t>(hit)], len, hit);
        }
        if ((a & answeriskey) != 0) {
          const std::size_t count = i - copied;
          // Keys often follow one another, with nothing to copy between.
          if (count > 0) copyrun(s + sp, T + copied, count, sp, unconverted);
          sp += count;
          if ((a & answersingle) != 0) {
            s[sp++] = static_cast<unsigned char>(a >> answercodeshift);
          } else {
            const entryinfo& e = t.entries[a >> answerindexshift];
            if (sp + e.size + (n - i - len) + slack > size)
              s = grow(out, size, sp + e.size + (n - i - len));
            if (e.size > 0) std::memcpy(s + sp, t.texts + e.start, e.size);
            sp += e.size;
          }
          copied = i + len;
        }
        i += len;
      }
    }
  }
  if (copied < n) {
    copyrun(s + sp, T + copied, n - copied, sp, unconverted);
    sp += n - copied;
  }
  return sp;
}

std::string_view keyscan::convert(std::string_view text, std::string& out,
                                  std::vector<leftrun>& unconverted) const {
  if (keepsascii() && !holdshigh(text)) return text;
  const std::size_t n = text.size();
  // The text with its margin; on the stack for a line that fits a record.
  unsigned char small[maxline + slack];
  std::vector<unsigned char> large;
  unsigned char* T = small;
  if (n > maxline) {
    large.resize(n + slack);
    T = large.data();
  }
  if (n > 0) std::memcpy(T, text.data(), n);
  std::memset(T + n, 0, slack);
  const std::size_t converted = run(T, n, out, unconverted);
  return converted == ownresult ? text : std::string_view(out.data(), converted);
}

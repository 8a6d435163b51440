#include "base/line_scan.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOLVERN_X86_SCANS 1
#endif

namespace tolvern {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = 26;
constexpr char kBackslash = '\\';
constexpr char kEsc = 27;

void add_positions(std::vector<std::size_t>& positions, std::size_t from, std::uint64_t mask) {
  for (; mask != 0; mask &= mask - 1) {
    positions.push_back(from + static_cast<std::size_t>(__builtin_ctzll(mask)));
  }
}

// Out of the scan's loop: most blocks hold no backslash, and the loop keeps
// its registers for the blocks.
[[gnu::noinline]] void add_backslashes(std::vector<std::size_t>& positions, std::size_t from,
                                       std::uint64_t mask) {
  add_positions(positions, from, mask);
}

const char* scan_bytes(const char* first, const char* last, std::size_t offset, LineMarks& marks) {
  bool high = false;
  const char* at = first;
  for (; at != last; ++at) {
    const char c = *at;
    if (c == kCr || c == kLf || c == kCtrlZ) break;
    if (c == kBackslash) marks.backslashes.push_back(offset + static_cast<std::size_t>(at - first));
    high = high || static_cast<unsigned char>(c) >= 0x80 || c == kEsc;
  }
  marks.high_or_escape = marks.high_or_escape || high;
  return at;
}

#if defined(TOLVERN_X86_SCANS)

// What one block of a line holds: a bit for each byte.
struct BlockMasks {
  std::uint64_t stops;  // CR, LF or Ctrl-Z
  std::uint64_t backslashes;
  std::uint64_t high_or_escape;  // above 127, or ESC
};

// Notes the bytes of the block at `at` that stand before its first stop:
// the first CR, LF or Ctrl-Z, or the end of the room left, whichever comes
// first. Gives where that stop is, or null when the block holds none.
template <std::size_t kBlock>
inline const char* note_block(const char* at, const char* first, const char* last,
                              std::size_t offset, BlockMasks masks, std::uint64_t& high,
                              LineMarks& marks) {
  std::uint64_t stop = masks.stops;
  if (const auto room = static_cast<std::size_t>(last - at); room < kBlock) {
    stop |= std::uint64_t{1} << room;
  }
  // All ones when the block holds no stop.
  const std::uint64_t before = (stop - 1) & ~stop;
  if (const std::uint64_t backslashes = masks.backslashes & before; backslashes != 0) {
    add_backslashes(marks.backslashes, offset + static_cast<std::size_t>(at - first), backslashes);
  }
  high |= masks.high_or_escape & before;
  if (stop == 0) return nullptr;
  marks.high_or_escape = marks.high_or_escape || high != 0;
  return at + __builtin_ctzll(stop);
}

// The bytes a block is compared with, 32 of each, read from memory by the
// comparisons rather than kept in registers across the loop.
template <char kByte>
struct Repeated {
  alignas(32) static constexpr char bytes[32] = {
      kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte,
      kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte,
      kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte};
};

// Every block is read whole, also past `last` (kLineScanOverrun). Intrinsics
// of the wider sets are written out in each function: they cannot go through
// a helper of the default instruction set.
__attribute__((target("sse2"))) const char* scan_sse2(const char* first, const char* last,
                                                      std::size_t offset, LineMarks& marks) {
  const auto repeated = [](const char* bytes) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
  };
  std::uint64_t high = 0;
  for (const char* at = first;; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, repeated(Repeated<kCr>::bytes)),
                                  _mm_cmpeq_epi8(block, repeated(Repeated<kLf>::bytes))),
                     _mm_cmpeq_epi8(block, repeated(Repeated<kCtrlZ>::bytes)));
    // A byte above 127 has its high bit set already.
    const BlockMasks masks{static_cast<std::uint32_t>(_mm_movemask_epi8(stops)),
                           static_cast<std::uint32_t>(_mm_movemask_epi8(
                               _mm_cmpeq_epi8(block, repeated(Repeated<kBackslash>::bytes)))),
                           static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(
                               block, _mm_cmpeq_epi8(block, repeated(Repeated<kEsc>::bytes)))))};
    if (const char* stop = note_block<16>(at, first, last, offset, masks, high, marks)) {
      return stop;
    }
  }
}

__attribute__((target("avx2"))) inline __m256i repeated_32(const char* bytes) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

__attribute__((target("avx2"))) inline BlockMasks masks_of_32(const char* at) {
  const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i stops =
      _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(block, repeated_32(Repeated<kCr>::bytes)),
                                      _mm256_cmpeq_epi8(block, repeated_32(Repeated<kLf>::bytes))),
                      _mm256_cmpeq_epi8(block, repeated_32(Repeated<kCtrlZ>::bytes)));
  return BlockMasks{static_cast<std::uint32_t>(_mm256_movemask_epi8(stops)),
                    static_cast<std::uint32_t>(_mm256_movemask_epi8(
                        _mm256_cmpeq_epi8(block, repeated_32(Repeated<kBackslash>::bytes)))),
                    static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
                        block, _mm256_cmpeq_epi8(block, repeated_32(Repeated<kEsc>::bytes)))))};
}

// Two blocks of 32 a round: most lines are shorter than 64 bytes.
__attribute__((target("avx2"))) const char* scan_avx2(const char* first, const char* last,
                                                      std::size_t offset, LineMarks& marks) {
  std::uint64_t high = 0;
  for (const char* at = first;; at += 64) {
    const BlockMasks low = masks_of_32(at);
    const BlockMasks upper = masks_of_32(at + 32);
    const BlockMasks masks{low.stops | upper.stops << 32, low.backslashes | upper.backslashes << 32,
                           low.high_or_escape | upper.high_or_escape << 32};
    if (const char* stop = note_block<64>(at, first, last, offset, masks, high, marks)) {
      return stop;
    }
  }
}

#endif

}  // namespace

LineScan widest_line_scan() {
#if defined(TOLVERN_X86_SCANS)
  if (__builtin_cpu_supports("avx2")) return scan_avx2;
  if (__builtin_cpu_supports("sse2")) return scan_sse2;
#endif
  return scan_bytes;
}

std::vector<NamedLineScan> line_scans_here() {
  std::vector<NamedLineScan> scans = {{"bytes", scan_bytes}};
#if defined(TOLVERN_X86_SCANS)
  if (__builtin_cpu_supports("sse2")) scans.push_back({"sse2", scan_sse2});
  if (__builtin_cpu_supports("avx2")) scans.push_back({"avx2", scan_avx2});
#endif
  return scans;
}

void mark_line(std::string_view line, LineMarks& marks) {
  marks.clear();
  bool high = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (c == kBackslash) marks.backslashes.push_back(at);
    high = high || static_cast<unsigned char>(c) >= 0x80 || c == kEsc;
  }
  marks.high_or_escape = high;
}

}  // namespace tolvern

#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvern {

// Looks for any of a few bytes 16 at a time: the print loop's scans (line
// ends in the input, backslashes in a line) pass over every byte of a job.

inline constexpr std::size_t kScanBlock = 16;

// One bit for each byte of the `count` bytes at `bytes` (at most 16) that is
// one of Bytes; bit 0 for the first.
template <char... Bytes>
unsigned short_block_mask(const char* bytes, std::size_t count) {
  unsigned mask = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (((bytes[i] == Bytes) || ...)) mask |= 1u << i;
  }
  return mask;
}

// The same for a whole block: all 16 bytes at `bytes` must be readable.
template <char... Bytes>
unsigned block_mask(const char* bytes) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  __m128i hits = _mm_setzero_si128();
  ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(Bytes)))), ...);
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
#else
  return short_block_mask<Bytes...>(bytes, kScanBlock);
#endif
}

// The first byte of [first, last) that is one of Bytes, or last.
template <char... Bytes>
const char* find_first_of_bytes(const char* first, const char* last) {
  while (static_cast<std::size_t>(last - first) >= kScanBlock) {
    if (const unsigned mask = block_mask<Bytes...>(first); mask != 0) {
      return first + __builtin_ctz(mask);
    }
    first += kScanBlock;
  }
  while (first != last && !((*first == Bytes) || ...)) ++first;
  return first;
}

// Appends to `positions` the position of every byte of `text` that is one of
// Bytes, left to right: one pass over the text, 16 bytes at a time.
template <char... Bytes>
void append_positions_of(std::string_view text, std::vector<std::size_t>& positions) {
  const auto add = [&positions](std::size_t block, unsigned mask) {
    for (; mask != 0; mask &= mask - 1) {
      positions.push_back(block + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
  };
  const char* const data = text.data();
  const std::size_t size = text.size();
  if (size < kScanBlock) return add(0, short_block_mask<Bytes...>(data, size));
  std::size_t block = 0;
  for (; block + kScanBlock <= size; block += kScanBlock)
    add(block, block_mask<Bytes...>(data + block));
  if (block == size) return;
  // The short last block is read as the 16 bytes that end the text, and the
  // bits of the bytes already looked at are shifted out.
  const std::size_t start = size - kScanBlock;
  add(block, block_mask<Bytes...>(data + start) >> (block - start));
}

}  // namespace tolvern

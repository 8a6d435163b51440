#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvern {

// Looks for any of a few bytes 16 at a time: the print loop's scans (line
// ends in the input, backslashes in a line, bytes the symbol sets convert,
// the end of a plain run) pass over every byte of a job.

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

#if defined(__SSE2__)
namespace detail {
// The high bit of each byte of the block that is one of Bytes.
template <char... Bytes>
__m128i equal_to_any(__m128i block) {
  __m128i hits = _mm_setzero_si128();
  ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(Bytes)))), ...);
  return hits;
}

inline __m128i load_block(const char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}
}  // namespace detail
#endif

// The same for a whole block: all 16 bytes at `bytes` must be readable.
template <char... Bytes>
unsigned block_mask(const char* bytes) {
#if defined(__SSE2__)
  return static_cast<unsigned>(
      _mm_movemask_epi8(detail::equal_to_any<Bytes...>(detail::load_block(bytes))));
#else
  return short_block_mask<Bytes...>(bytes, kScanBlock);
#endif
}

// Appends to `positions` the position of every Byte of `text`, left to
// right, and tells whether the text holds a byte above 127 or one of Also:
// one scan of a line finds where its codes start and whether the symbol sets
// have anything to do with it.
template <char Byte, char... Also>
bool append_positions_noting_high_bytes(std::string_view text,
                                        std::vector<std::size_t>& positions) {
  const auto add = [&positions](std::size_t block, unsigned mask) {
    for (; mask != 0; mask &= mask - 1) {
      positions.push_back(block + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
  };
  const char* const data = text.data();
  const std::size_t size = text.size();
#if defined(__SSE2__)
  if (size >= kScanBlock) {
    __m128i high = _mm_setzero_si128();
    const auto scan = [&](const char* bytes) {
      const __m128i block = detail::load_block(bytes);
      high = _mm_or_si128(high, _mm_or_si128(block, detail::equal_to_any<Also...>(block)));
      return static_cast<unsigned>(_mm_movemask_epi8(detail::equal_to_any<Byte>(block)));
    };
    std::size_t block = 0;
    for (; block + kScanBlock <= size; block += kScanBlock) add(block, scan(data + block));
    if (block != size) {
      // The short last block is read as the 16 bytes that end the text, and
      // the bits of the bytes already looked at are shifted out.
      const std::size_t start = size - kScanBlock;
      add(block, scan(data + start) >> (block - start));
    }
    return _mm_movemask_epi8(high) != 0;
  }
#endif
  bool high = false;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == Byte) positions.push_back(i);
    high = high || static_cast<unsigned char>(data[i]) >= 0x80 || ((data[i] == Also) || ...);
  }
  return high;
}

// Whether `text` holds a byte above 127 or one of Bytes.
template <char... Bytes>
bool has_high_byte_or(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
#if defined(__SSE2__)
  const auto hit = [](const char* bytes) {
    const __m128i block = detail::load_block(bytes);
    // A byte above 127 has its high bit set already.
    return _mm_movemask_epi8(_mm_or_si128(block, detail::equal_to_any<Bytes...>(block))) != 0;
  };
  if (text.size() >= kScanBlock) {
    for (; static_cast<std::size_t>(end - at) > kScanBlock; at += kScanBlock) {
      if (hit(at)) return true;
    }
    // The last block is the 16 bytes that end the text, read again in part
    // rather than byte by byte: most lines are a few blocks long.
    return hit(end - kScanBlock);
  }
#endif
  for (; at != end; ++at) {
    if (static_cast<unsigned char>(*at) >= 0x80 || ((*at == Bytes) || ...)) return true;
  }
  return false;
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

// The first byte of [first, last) that is not printable ASCII: a control
// code, DEL or a byte above 127; or last.
inline const char* find_first_not_printable(const char* first, const char* last) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  while (static_cast<std::size_t>(last - first) >= kScanBlock) {
    const __m128i block = detail::load_block(first);
    // Compared as signed bytes, those above 127 are below 0x20 too.
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(block, space), _mm_cmpeq_epi8(block, del))));
    if (mask != 0) return first + __builtin_ctz(mask);
    first += kScanBlock;
  }
#endif
  for (; first != last; ++first) {
    const auto code = static_cast<unsigned char>(*first);
    if (code < 0x20 || code >= 0x7F) return first;
  }
  return last;
}

// Copies the run between two bytes a scan stopped at. The runs are mostly
// short, so up to 16 bytes go without a call to memcpy.
inline char* copy_bytes(char* out, const char* from, std::size_t count) {
  if (count > 16) {
    std::memcpy(out, from, count);
  } else if (count >= 8) {
    // Two blocks of eight that overlap in the middle cover 8 to 16 bytes.
    std::memcpy(out, from, 8);
    std::memcpy(out + count - 8, from + count - 8, 8);
  } else {
    for (std::size_t i = 0; i < count; ++i) out[i] = from[i];
  }
  return out + count;
}

}  // namespace tolvern

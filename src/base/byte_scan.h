#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvern {

// Searches of the symbol set converter, 16 bytes at a time; the line
// reader's scan, which every byte of a job passes through, is in
// line_scan.h.

inline constexpr std::size_t kScanBlock = 16;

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

// The first byte of [first, last) that is above 127 or one of Bytes, or last.
template <char... Bytes>
const char* find_first_high_byte_or(const char* first, const char* last) {
#if defined(__SSE2__)
  while (static_cast<std::size_t>(last - first) >= kScanBlock) {
    const __m128i block = detail::load_block(first);
    // A byte above 127 has its high bit set already.
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(block, detail::equal_to_any<Bytes...>(block))));
    if (mask != 0) return first + __builtin_ctz(mask);
    first += kScanBlock;
  }
#endif
  while (first != last && static_cast<unsigned char>(*first) < 0x80 &&
         !((*first == Bytes) || ...)) {
    ++first;
  }
  return first;
}

// Calls `visit` with the position of each byte of `text` that is above 127
// or one of Bytes, left to right, until it returns true; gives whether one
// did. One pass over the text: the short last block is read as the 16 bytes
// that end the text, the bits of the bytes already looked at shifted out.
template <char... Bytes, class Visit>
bool any_high_byte_or(std::string_view text, Visit visit) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  const auto visit_bits = [&visit](std::size_t from, unsigned bits) {
    for (; bits != 0; bits &= bits - 1) {
      if (visit(from + static_cast<std::size_t>(__builtin_ctz(bits)))) return true;
    }
    return false;
  };
#if defined(__SSE2__)
  if (size >= kScanBlock) {
    const auto bits_at = [data](std::size_t at) {
      const __m128i block = detail::load_block(data + at);
      // A byte above 127 has its high bit set already.
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(block, detail::equal_to_any<Bytes...>(block))));
    };
    std::size_t at = 0;
    for (; at + kScanBlock <= size; at += kScanBlock) {
      if (visit_bits(at, bits_at(at))) return true;
    }
    if (at == size) return false;
    const std::size_t start = size - kScanBlock;
    return visit_bits(at, bits_at(start) >> (at - start));
  }
#endif
  for (std::size_t at = 0; at < size; ++at) {
    const char c = data[at];
    if ((static_cast<unsigned char>(c) >= 0x80 || ((c == Bytes) || ...)) && visit(at)) return true;
  }
  return false;
}

// The first byte of [first, last) that is below 32 (a control code or ESC),
// or last: the end of a run of text in a PCL stream.
inline const char* find_first_control(const char* first, const char* last) {
#if defined(__SSE2__)
  const __m128i highest = _mm_set1_epi8(31);
  while (static_cast<std::size_t>(last - first) >= kScanBlock) {
    const __m128i block = detail::load_block(first);
    // A byte is at most 31 where the smaller of it and 31 is itself.
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, highest), block)));
    if (mask != 0) return first + __builtin_ctz(mask);
    first += kScanBlock;
  }
#endif
  while (first != last && static_cast<unsigned char>(*first) >= 32) ++first;
  return first;
}

// Copies the run of printable ASCII that starts at `in` (up to a control
// code, DEL, a byte above 127 or `end`) to `out` and moves both past it.
// Blocks of 16 are copied whole while 16 bytes are left, so `out` needs
// room for 16 bytes past the run.
inline void copy_printable_run(const char*& in, const char* end, char*& out) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  while (end - in >= static_cast<std::ptrdiff_t>(kScanBlock)) {
    const __m128i block = detail::load_block(in);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    // Compared as signed bytes, those above 127 are below 0x20 too.
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(block, space), _mm_cmpeq_epi8(block, del))));
    if (mask != 0) {
      const auto run = static_cast<std::size_t>(__builtin_ctz(mask));
      in += run;
      out += run;
      return;
    }
    in += kScanBlock;
    out += kScanBlock;
  }
#endif
  for (; in != end; ++in) {
    const auto code = static_cast<unsigned char>(*in);
    if (code < 0x20 || code >= 0x7F) return;
    *out++ = *in;
  }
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

#if defined(__SSE2__)
namespace detail {
// The bytes of the block that are no printable ASCII, or are Byte.
template <char Byte>
unsigned unprintable_or_mask(const char* bytes) {
  const __m128i block = load_block(bytes);
  // Compared as signed bytes, those above 127 are below 0x20 too.
  const __m128i odd = _mm_or_si128(_mm_cmplt_epi8(block, _mm_set1_epi8(0x20)),
                                   _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(0x7F)),
                                                _mm_cmpeq_epi8(block, _mm_set1_epi8(Byte))));
  return static_cast<unsigned>(_mm_movemask_epi8(odd));
}
}  // namespace detail
#endif

// Whether `text` holds a control code (a byte below 32, ESC among them):
// whether a PCL scanner would find anything in it but text.
inline bool holds_control(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
#if defined(__SSE2__)
  if (text.size() >= kScanBlock) {
    const __m128i highest = _mm_set1_epi8(31);
    const auto controls = [&highest](const char* bytes) {
      const __m128i block = detail::load_block(bytes);
      // A byte is at most 31 where the smaller of it and 31 is itself.
      return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, highest), block)) != 0;
    };
    for (; static_cast<std::size_t>(end - at) > kScanBlock; at += kScanBlock) {
      if (controls(at)) return true;
    }
    // The last block is the 16 bytes that end the text, read again in part.
    return controls(end - kScanBlock);
  }
#endif
  for (; at != end; ++at) {
    if (static_cast<unsigned char>(*at) < 32) return true;
  }
  return false;
}

// Whether `text` is printable ASCII through and through, with no Byte in it.
template <char Byte>
bool printable_ascii_without(std::string_view text) {
  const char* first = text.data();
  const char* const last = first + text.size();
#if defined(__SSE2__)
  if (text.size() >= kScanBlock) {
    for (; static_cast<std::size_t>(last - first) > kScanBlock; first += kScanBlock) {
      if (detail::unprintable_or_mask<Byte>(first) != 0) return false;
    }
    // The last block is the 16 bytes that end the text, read again in part.
    return detail::unprintable_or_mask<Byte>(last - kScanBlock) == 0;
  }
#endif
  for (; first != last; ++first) {
    const auto code = static_cast<unsigned char>(*first);
    if (code < 0x20 || code >= 0x7F || *first == Byte) return false;
  }
  return true;
}

// Copies the run between two bytes a scan stopped at. The runs are mostly
// short, so up to 16 bytes go without a call to memcpy.
inline char* copy_bytes(char* out, const char* from, std::size_t count) {
  if (count > 32) {
    std::memcpy(out, from, count);
  } else if (count >= 16) {
    // Two blocks that overlap in the middle cover 16 to 32 bytes, as two of
    // eight cover 8 to 16 and two of four 4 to 8.
    std::memcpy(out, from, 16);
    std::memcpy(out + count - 16, from + count - 16, 16);
  } else if (count >= 8) {
    std::memcpy(out, from, 8);
    std::memcpy(out + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(out, from, 4);
    std::memcpy(out + count - 4, from + count - 4, 4);
  } else {
    for (std::size_t i = 0; i < count; ++i) out[i] = from[i];
  }
  return out + count;
}

}  // namespace tolvern

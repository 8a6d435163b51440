/*
 * Tests a block of 32 bytes for those that end a plain line and returns them as a mask, bit i for
 * byte i. The test exists as a byte loop and, on x86, as SSE2 and AVX2 forms, and
 * widest_plain_mask picks one at run time. The forms are interchangeable, so a change to the set
 * of bytes must be made in each.
 */
#include "base/plain_scan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOLVERN_X86_SCANS 1
#endif

namespace tolvern {
namespace {

constexpr char kBackslash = '\\';

std::uint32_t plain_mask_bytes(const char* bytes) {
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < kPlainMaskBlock; ++i) {
    const auto code = static_cast<unsigned char>(bytes[i]);
    if (code < 0x20 || code >= 0x7F || bytes[i] == kBackslash) mask |= std::uint32_t{1} << i;
  }
  return mask;
}

#if defined(TOLVERN_X86_SCANS)

// Compared as signed bytes, those above 127 are below 0x20 too.
__attribute__((target("sse2"))) std::uint32_t plain_mask_sse2(const char* bytes) {
  const auto half = [](const char* at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i odd =
        _mm_or_si128(_mm_cmplt_epi8(block, _mm_set1_epi8(0x20)),
                     _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(0x7F)),
                                  _mm_cmpeq_epi8(block, _mm_set1_epi8(kBackslash))));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(odd));
  };
  // Each half yields 16 bits, so the second one's land in bits 16 to 31.
  return half(bytes) | half(bytes + 16) << 16;
}

__attribute__((target("avx2"))) std::uint32_t plain_mask_avx2(const char* bytes) {
  const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i odd =
      _mm256_or_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), block),
                      _mm256_or_si256(_mm256_cmpeq_epi8(block, _mm256_set1_epi8(0x7F)),
                                      _mm256_cmpeq_epi8(block, _mm256_set1_epi8(kBackslash))));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(odd));
}

#endif

}  // namespace

PlainMask widest_plain_mask() {
#if defined(TOLVERN_X86_SCANS)
  // Asked before the function is handed out: on a processor without AVX2 its instructions would
  // end the program with SIGILL.
  if (__builtin_cpu_supports("avx2")) return plain_mask_avx2;
  if (__builtin_cpu_supports("sse2")) return plain_mask_sse2;
#endif
  return plain_mask_bytes;
}

}  // namespace tolvern

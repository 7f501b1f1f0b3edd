// Comparing 64 pixels at once: the fill and the labelling find runs of the
// particle value a word at a time.
#pragma once

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Bit k set where p[k] == v, for k = 0 ... 63.
inline uint64_t EqualBits64(const uint8_t* p, uint8_t v)
{
#ifdef __SSE2__
    const __m128i vv = _mm_set1_epi8(char(v));
    uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        bits |= uint64_t(uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, vv)))) << (16 * k);
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int k = 0; k < 64; ++k)
        bits |= uint64_t(p[k] == v) << k;
    return bits;
#endif
}

// The same for the n < 64 pixels at p: never a byte past them.
inline uint64_t EqualBitsShort(const uint8_t* p, int n, uint8_t v)
{
    uint64_t bits = 0;
    for (int k = 0; k < n; ++k)
        bits |= uint64_t(p[k] == v) << k;
    return bits;
}

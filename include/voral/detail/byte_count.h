#pragma once
// How many times a byte occurs in text, sixteen bytes a step: the readers that take a
// table by the block count its lines so, where a call a line (memchr) or a byte a step
// cost more than the cutting itself.

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace voral::detail {

inline std::size_t count_byte(std::string_view text, char byte) {
    std::size_t n = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(byte);
    const __m128i zero = _mm_setzero_si128();
    while (text.size() - i >= 16) {
        // Up to 255 steps fit the byte-wide counts; their sums then go into n.
        __m128i counts = zero;
        for (int step = 0; step < 255 && text.size() - i >= 16; ++step, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(v, want));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        n += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < text.size(); ++i) n += text[i] == byte ? std::size_t{1} : std::size_t{0};
    return n;
}

}  // namespace voral::detail

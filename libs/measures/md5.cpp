// MD5 (RFC 1321), for the sequence digests that TED's tables carry beside each domain.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "voral/measures.h"

namespace voral {

namespace {

constexpr std::array<std::uint32_t, 64> K = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation per step, in rows of sixteen that match the four branches of digest_block.
constexpr std::array<unsigned, 64> S = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Needs c from 1 to 31, since a shift by 32 would be undefined; the amounts in S run from 4 to 23.
std::uint32_t rotl(std::uint32_t x, unsigned c) { return (x << c) | (x >> (32U - c)); }

// Folds exactly 64 bytes at block into h, so blocks must be passed in message order.
void digest_block(std::array<std::uint32_t, 4>& h, const unsigned char* block) {
    std::array<std::uint32_t, 16> m{};
    // Words are built byte by byte, lowest first, so neither the host's byte order nor the
    // alignment of block matters.
    for (std::size_t i = 0; i < 16; ++i)
        m[i] = static_cast<std::uint32_t>(block[4 * i]) | static_cast<std::uint32_t>(block[4 * i + 1]) << 8U |
               static_cast<std::uint32_t>(block[4 * i + 2]) << 16U |
               static_cast<std::uint32_t>(block[4 * i + 3]) << 24U;
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (std::size_t i = 0; i < 64; ++i) {
        std::uint32_t f = 0;
        std::size_t g = 0;
        // Each branch covers sixteen steps and reads every word of m once, in its own order: steps
        // 16 and 17 take words 1 and 6, steps 48 and 49 words 0 and 7.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // Computed before the shuffle below, which overwrites a and b. The unsigned sums wrap
        // modulo 2^32, as the algorithm requires.
        const std::uint32_t next = b + rotl(a + f + K[i] + m[g], S[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the state it started from, which carries the earlier blocks
    // forward.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
}

}  // namespace

std::string md5_hex(std::string_view data) {
    std::array<std::uint32_t, 4> h = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    // Full blocks are digested in place; for 130 bytes whole is 128, leaving 2 for the tail.
    std::size_t whole = data.size() - data.size() % 64;
    for (std::size_t i = 0; i < whole; i += 64)
        digest_block(h, reinterpret_cast<const unsigned char*>(data.data() + i));
    // The tail, the 0x80 byte, zeros and the length in bits fill one or two last blocks.
    std::array<unsigned char, 128> tail{};
    const std::size_t rest = data.size() - whole;
    std::memcpy(tail.data(), data.data() + whole, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 after the rest: 55 bytes still fit one block, 56
    // take two.
    const std::size_t last = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8U;
    // The length goes in lowest byte first, ending the last block: for 3 bytes, tail[56] is 24 and
    // the other seven are 0.
    for (std::size_t i = 0; i < 8; ++i) tail[last - 8 + i] = static_cast<unsigned char>(bits >> (8U * i));
    for (std::size_t i = 0; i < last; i += 64) digest_block(h, tail.data() + i);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    // Each word is written lowest byte first, high hex digit before low, so 0x67452301 would print
    // as 01234567.
    for (const std::uint32_t word : h)
        for (unsigned byte = 0; byte < 4; ++byte) {
            const auto v = static_cast<unsigned>((word >> (8U * byte)) & 0xffU);
            out += hex[v >> 4U];
            out += hex[v & 0xfU];
        }
    return out;
}

}  // namespace voral

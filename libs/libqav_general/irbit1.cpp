// A random bit from an 18-bit shift register (primitive polynomial x^18 + x^5 + x^2 +
// x + 1), so the register runs through all 2^18 - 1 non-zero states.

#include "voral/qav_random.h"

namespace voral {

int irbit1(std::uint32_t& iseed) {
    std::uint32_t newbit = ((iseed >> 17) ^ (iseed >> 4) ^ (iseed >> 1) ^ iseed) & 1u;
    iseed = (iseed << 1) | newbit;
    return static_cast<int>(newbit);
}

}  // namespace voral

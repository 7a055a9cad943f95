// The subtractive uniform generator (Knuth's, in its Numerical Recipes form).

#include "voral/qav_random.h"

namespace voral {

namespace {

constexpr std::int64_t MBIG = 1000000000;
constexpr std::int64_t MSEED = 161803398;
constexpr std::int64_t MZ = 0;
constexpr double FAC = 1.0e-9;

void seed(ran3_state& s, int idum) {
    s.initialised = true;
    // C++ remainder truncates like C's: a seed above MSEED gives a negative start.
    std::int64_t magnitude = idum < 0 ? -static_cast<std::int64_t>(idum) : idum;
    std::int64_t mj = (MSEED - magnitude) % MBIG;
    s.ma[55] = mj;
    std::int64_t mk = 1;
    for (int i = 1; i <= 54; i++) {
        int ii = (21 * i) % 55;
        s.ma[ii] = mk;
        mk = mj - mk;
        if (mk < MZ) mk += MBIG;
        mj = s.ma[ii];
    }
    for (int k = 1; k <= 4; k++) {
        for (int i = 1; i <= 55; i++) {
            s.ma[i] -= s.ma[1 + (i + 30) % 55];
            if (s.ma[i] < MZ) s.ma[i] += MBIG;
        }
    }
    s.inext = 0;
    s.inextp = 31;
}

ran3_state plain_state;

}  // namespace

float ran3(ran3_state& state, int& idum) {
    if (idum < 0 || !state.initialised) {
        seed(state, idum);
        idum = 1;
    }
    if (++state.inext == 56) state.inext = 1;
    if (++state.inextp == 56) state.inextp = 1;
    std::int64_t mj = state.ma[state.inext] - state.ma[state.inextp];
    if (mj < MZ) mj += MBIG;
    state.ma[state.inext] = mj;
    return static_cast<float>(static_cast<double>(mj) * FAC);
}

float ran3(int& idum) { return ran3(plain_state, idum); }

}  // namespace voral

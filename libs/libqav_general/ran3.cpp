// The subtractive uniform generator (Knuth's, in its Numerical Recipes form).

#include "voral/qav_random.h"

namespace voral {

namespace {

constexpr int MBIG = 1000000000;
constexpr int MSEED = 161803398;
constexpr int MZ = 0;
constexpr double FAC = 1.0e-9;

// The start value is |MSEED - |idum|| mod MBIG. Without the outer absolute value a
// seed above MSEED starts the table with a negative number, and for most such seeds
// the table then grows past any integer and the deviates leave [0, 1]; with it every
// value stays in [0, MBIG). Seeds from -MSEED to MSEED are unaffected. The magnitude
// is taken 64 bits wide so that INT_MIN has one.
int start_value(int idum) {
    long long magnitude = idum < 0 ? -static_cast<long long>(idum) : idum;
    long long d = MSEED - magnitude;
    return static_cast<int>((d < 0 ? -d : d) % MBIG);
}

void seed(ran3_state& s, int idum) {
    s.initialised = true;
    int mj = start_value(idum);
    s.ma[55] = mj;
    int mk = 1;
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
    int mj = state.ma[state.inext] - state.ma[state.inextp];
    if (mj < MZ) mj += MBIG;
    state.ma[state.inext] = mj;
    return static_cast<float>(static_cast<double>(mj) * FAC);
}

float ran3(int& idum) { return ran3(plain_state, idum); }

}  // namespace voral

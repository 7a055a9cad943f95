// LU decomposition, back-substitution and the 3 x 3 inverse built on them. All in
// single precision and in the classic routines' order of operations, since callers
// depend on their rounding.

#include <algorithm>
#include <cmath>
#include <utility>

#include "voral/qav_nr.h"

namespace voral {

namespace {
constexpr float TINY = 1.0e-20f;
}

void ludcmp(nr::Matrix<float>& a, int n, nr::Vector<int>& indx, float& d) {
    nr::Vector<float> vv = nr::vector(1, n);
    d = 1.0f;
    for (int i = 1; i <= n; i++) {
        float big = 0.0f;
        for (int j = 1; j <= n; j++) big = std::max(big, std::fabs(a[i][j]));
        if (big == 0.0f) nrerror("Singular matrix in routine LUDCMP");
        vv[i] = 1.0f / big;
    }
    for (int j = 1; j <= n; j++) {
        for (int i = 1; i < j; i++) {
            float sum = a[i][j];
            for (int k = 1; k < i; k++) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        float big = 0.0f;
        int imax = j;
        for (int i = j; i <= n; i++) {
            float sum = a[i][j];
            for (int k = 1; k < j; k++) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            // Greater or equal: among equal figures of merit the last row is the pivot.
            float dum = vv[i] * std::fabs(sum);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            for (int k = 1; k <= n; k++) std::swap(a[imax][k], a[j][k]);
            d = -d;
            vv[imax] = vv[j];
        }
        indx[j] = imax;
        if (a[j][j] == 0.0f) a[j][j] = TINY;
        if (j != n) {
            float dum = 1.0f / a[j][j];
            for (int i = j + 1; i <= n; i++) a[i][j] *= dum;
        }
    }
    nr::free_vector(vv, 1, n);
}

void lubksb(const nr::Matrix<float>& a, int n, const nr::Vector<int>& indx,
            nr::Vector<float>& b) {
    int ii = 0;  // first row whose right-hand side is non-zero, once found
    for (int i = 1; i <= n; i++) {
        int ip = indx[i];
        float sum = b[ip];
        b[ip] = b[i];
        if (ii != 0) {
            for (int j = ii; j <= i - 1; j++) sum -= a[i][j] * b[j];
        } else if (sum != 0.0f) {
            ii = i;
        }
        b[i] = sum;
    }
    for (int i = n; i >= 1; i--) {
        float sum = b[i];
        for (int j = i + 1; j <= n; j++) sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

void matinv(nr::Matrix<float>& a, nr::Matrix<float>& y, float d, nr::Vector<int>& indx) {
    constexpr int n = 3;
    nr::Vector<float> col = nr::vector(1, 10);
    ludcmp(a, n, indx, d);
    for (int i = 1; i <= n; i++) {
        for (int j = 1; j <= n; j++) col[j] = 0.0f;
        col[i] = 1.0f;
        lubksb(a, n, indx, col);
        for (int j = 1; j <= n; j++) y[j][i] = col[j];
    }
    nr::free_vector(col, 1, 10);
}

}  // namespace voral

// Index-range vectors and matrices, the numerical error report, LU decomposition,
// the 3 x 3 inverse and the rigid-body helpers.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <csignal>
#include <functional>
#include <random>
#include <vector>

#include "test_support.h"
#include "voral/qav_nr.h"

using namespace voral;
using voral::test::catch_fatal;
using voral::test::run_captured;

namespace {

// The three-line frame that nrerror puts around a message on standard error. The thrown error
// carries the message alone, so tests compare the two separately.
std::string report(const std::string& message) {
    return "Numerical Recipes run-time error...\n" + message + "\n...now exiting to system...\n";
}

// Fills a[1..n][1..n] from a row-major list.
void fill(nr::Matrix<float>& a, int n, const std::vector<float>& values) {
    // The list counts from 0 and the matrix from 1: with n = 3, a[2][3] takes values[5].
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= n; j++) a[i][j] = values[static_cast<std::size_t>((i - 1) * n + j - 1)];
}

}  // namespace

// The error reaches the caller as an exception with status 1, so a caller that catches it can go
// on; the text on standard error is written as well.
TEST(Nrerror, WritesThreeLinesToStandardErrorAndThrowsWithOne) {
    auto r = catch_fatal([] { nrerror("bad thing"); });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, report("bad thing"));
    EXPECT_TRUE(r.threw);
    EXPECT_EQ(r.what, "bad thing");
    EXPECT_EQ(r.status, 1);
}

// Both bounds are inclusive and the lower one may be any int, negative ones included. Elements are
// zero before the first write.
TEST(IndexRange, VectorsCoverTheirBoundsAndStartZeroed) {
    nr::Vector<float> v = nr::vector(1, 3);
    nr::Vector<int> iv = nr::ivector(-2, 2);
    nr::Vector<double> dv = nr::dvector(10, 12);
    EXPECT_EQ(v.lo(), 1);
    EXPECT_EQ(v.hi(), 3);
    for (int i = 1; i <= 3; i++) EXPECT_EQ(v[i], 0.0f);
    for (int i = 1; i <= 3; i++) v[i] = static_cast<float>(i);
    for (int i = -2; i <= 2; i++) iv[i] = i * i;
    for (int i = 10; i <= 12; i++) dv[i] = i / 2.0;
    EXPECT_EQ(v[1] + v[2] + v[3], 6.0f);
    EXPECT_EQ(iv[-2], 4);
    EXPECT_EQ(iv[0], 0);
    EXPECT_EQ(dv[11], 5.5);
    // The first element sits at the start of the storage.
    EXPECT_EQ(&v[1], v.row().data());
    // Release takes the same bounds as the allocation.
    nr::free_vector(v, 1, 3);
    nr::free_ivector(iv, -2, 2);
    nr::free_dvector(dv, 10, 12);
    // A released handle shows an empty range, whose upper bound is one below its lower bound.
    EXPECT_EQ(v.hi(), v.lo() - 1);
}

TEST(IndexRange, MatricesCoverTheirBounds) {
    // Row bounds come first, then column bounds, and the two need not start at the same number.
    nr::Matrix<float> m = nr::matrix(1, 2, 0, 4);
    EXPECT_EQ(m.row_lo(), 1);
    EXPECT_EQ(m.row_hi(), 2);
    for (int i = 1; i <= 2; i++) {
        EXPECT_EQ(m[i].lo(), 0);
        EXPECT_EQ(m[i].hi(), 4);
        // The value spells out its own position, so a mixed-up row or column shows at once: 24 can
        // only be row 2, column 4.
        for (int j = 0; j <= 4; j++) m[i][j] = static_cast<float>(10 * i + j);
    }
    EXPECT_EQ(m[1][0], 10.0f);
    EXPECT_EQ(m[2][4], 24.0f);
    nr::free_matrix(m, 1, 2, 0, 4);

    nr::Matrix<double> dm = nr::dmatrix(-1, 1, -1, 1);
    nr::Matrix<int> im = nr::imatrix(5, 6, 7, 8);
    dm[-1][1] = 2.5;
    im[6][7] = 42;
    // Reading the mirrored element as well shows that row and column are not exchanged: [-1][1]
    // was set, [1][-1] must still be zero.
    EXPECT_EQ(dm[-1][1], 2.5);
    EXPECT_EQ(dm[1][-1], 0.0);
    EXPECT_EQ(im[6][7], 42);
    EXPECT_EQ(im[5][8], 0);
    nr::free_dmatrix(dm, -1, 1, -1, 1);
    nr::free_imatrix(im, 5, 6, 7, 8);
}

// The length is hi - lo + 1. Bounds 1, 0 give length 0, which is allowed, while 3, 1 give -1,
// which is an error.
TEST(IndexRange, EmptyRangesAreEmptyAndReversedOnesFail) {
    nr::Vector<float> v = nr::vector(1, 0);
    EXPECT_EQ(v.hi() - v.lo() + 1, 0);
    nr::Matrix<float> m = nr::matrix(1, 0, 1, 3);
    EXPECT_EQ(m.row_hi() - m.row_lo() + 1, 0);

    struct Case {
        std::function<void()> call;
        std::string message;
    };
    // Matrix messages carry a number: 1 when the row range is reversed, as in 2, 0, and 2 when the
    // rows are fine but the column range is reversed, as in 1, -1.
    std::vector<Case> cases = {
        {[] { nr::vector(3, 1); }, "allocation failure in vector()"},
        {[] { nr::ivector(3, 1); }, "allocation failure in ivector()"},
        {[] { nr::dvector(3, 1); }, "allocation failure in dvector()"},
        {[] { nr::matrix(2, 0, 1, 1); }, "allocation failure 1 in matrix()"},
        {[] { nr::matrix(1, 2, 1, -1); }, "allocation failure 2 in matrix()"},
        {[] { nr::dmatrix(2, 0, 1, 1); }, "allocation failure 1 in dmatrix()"},
        {[] { nr::dmatrix(1, 2, 1, -1); }, "allocation failure 2 in dmatrix()"},
        {[] { nr::imatrix(2, 0, 1, 1); }, "allocation failure 1 in imatrix()"},
        {[] { nr::imatrix(1, 2, 1, -1); }, "allocation failure 2 in imatrix()"},
    };
    // In this process, so that the sanitized build also sees that a matrix whose row
    // fails frees the rows made before it.
    for (const auto& c : cases) {
        auto r = catch_fatal(c.call);
        EXPECT_EQ(r.err, report(c.message));
        EXPECT_EQ(r.what, c.message);
        EXPECT_EQ(r.status, 1) << c.message;
    }
}

// Index checks are assertions: an index outside the bounds aborts the program in a debug build and
// is not looked at when NDEBUG is defined. Code must therefore never count on them to catch a bad
// index.
TEST(IndexRange, DebugBuildsStopAnIndexOutsideTheBounds) {
#ifdef NDEBUG
    GTEST_SKIP() << "index checks are compiled out of release builds";
#else
    const std::function<void()> outside[] = {
        [] {
            nr::Vector<float> v = nr::vector(1, 3);
            // One past the upper bound; the next case goes one below the lower bound, so each end
            // of the range is tried.
            v[4] = 1.0f;
        },
        [] {
            nr::Vector<float> v = nr::vector(1, 3);
            v[0] = 1.0f;
        },
        [] {
            nr::Matrix<float> m = nr::matrix(1, 2, 0, 4);
            m[3][0] = 1.0f;
        },
        [] {
            nr::Matrix<float> m = nr::matrix(1, 2, 0, 4);
            m[1][5] = 1.0f;
        },
        // Release functions take the bounds the handle was made with.
        [] {
            nr::Vector<float> v = nr::vector(1, 3);
            // The vector ends at 3, so releasing it with 4 must stop, although no element is
            // touched.
            nr::free_vector(v, 1, 4);
        },
        [] {
            nr::Matrix<float> m = nr::matrix(1, 2, 0, 4);
            nr::free_matrix(m, 1, 2, 1, 4);
        },
        [] {
            nr::Matrix<float> m = nr::matrix(1, 2, 0, 4);
            // The view covers the whole matrix under new bases, so the bounds in the next call
            // match it exactly. What must stop the call is that a view does not own its elements.
            nr::Matrix<float> s = nr::submatrix(m, 1, 2, 0, 4, 1, 0);
            nr::free_matrix(s, 1, 2, 0, 4);  // a view is released with free_submatrix
        },
    };
    // An abort cannot be caught as an exception, so these cases go through run_captured and not
    // catch_fatal. It reports death by a signal as 1000 plus the signal's number.
    for (const auto& f : outside) EXPECT_EQ(run_captured(f).status, 1000 + SIGABRT);
#endif
}

// Code that forms hi + 1, or negates lo, in int would overflow at these bounds. Element access
// needs only the offset i - lo, which is 0 or 1 here.
TEST(IndexRange, BoundsAtTheEndsOfIntDoNotOverflow) {
    nr::Vector<int> v = nr::ivector(INT_MAX - 1, INT_MAX);
    v[INT_MAX] = 7;
    EXPECT_EQ(v[INT_MAX - 1], 0);
    nr::Vector<int> w = nr::ivector(INT_MIN, INT_MIN + 1);
    w[INT_MIN] = 3;
    EXPECT_EQ(w[INT_MIN + 1], 0);
    // Both vectors are still alive, and each must hold its own value: 7 + 3.
    EXPECT_EQ(v[INT_MAX] + w[INT_MIN], 10);
}

TEST(IndexRange, SubmatrixViewsPartOfAMatrixUnderNewBases) {
    nr::Matrix<float> a = nr::matrix(1, 4, 1, 5);
    for (int i = 1; i <= 4; i++)
        for (int j = 1; j <= 5; j++) a[i][j] = static_cast<float>(10 * i + j);
    // Rows 2..3, columns 3..5 of a, seen as rows 0..1 and columns 7..9.
    nr::Matrix<float> b = nr::submatrix(a, 2, 3, 3, 5, 0, 7);
    EXPECT_EQ(b.row_lo(), 0);
    EXPECT_EQ(b.row_hi(), 1);
    EXPECT_EQ(b[0].lo(), 7);
    EXPECT_EQ(b[0].hi(), 9);
    EXPECT_EQ(b[0][7], 23.0f);
    EXPECT_EQ(b[1][9], 35.0f);
    b[1][8] = -1.0f;  // the view shares a's elements
    EXPECT_EQ(a[3][4], -1.0f);
    nr::free_submatrix(b, 0, 1, 7, 9);
    EXPECT_EQ(a[3][4], -1.0f);  // releasing the view leaves a whole
    nr::free_matrix(a, 1, 4, 1, 5);
}

// Ranges are checked against the source matrix before a view exists. Reversed columns count as a
// bad range, whereas reversed rows, 2 to 0, are reported as an allocation failure.
TEST(IndexRange, SubmatrixRefusesRangesOutsideTheMatrix) {
    struct Case {
        int oldrl, oldrh, oldcl, oldch;
        const char* message;
    };
    const Case cases[] = {
        {0, 2, 1, 2, "bad range in submatrix()"},  // row before the first
        {2, 4, 1, 2, "bad range in submatrix()"},  // row after the last
        {1, 2, 1, 4, "bad range in submatrix()"},  // column after the last
        {1, 2, 3, 1, "bad range in submatrix()"},  // reversed columns
        {2, 0, 1, 2, "allocation failure in submatrix()"},
    };
    nr::Matrix<float> a = nr::matrix(1, 3, 1, 3);
    for (const Case& c : cases) {
        // The last two arguments are only the new bases and play no part in the check.
        auto r = catch_fatal([&] { nr::submatrix(a, c.oldrl, c.oldrh, c.oldcl, c.oldch, 1, 1); });
        EXPECT_EQ(r.err, report(c.message)) << c.oldrl << " " << c.oldrh << " " << c.oldcl;
        EXPECT_EQ(r.what, c.message);
        EXPECT_EQ(r.status, 1);
    }
}

// The matrix is a view into the caller's vector, with m[i][j] at block[(i - 1) * 3 + j] for these
// bounds. The vector must outlive the view and must not reallocate while the view is in use.
TEST(IndexRange, ConvertMatrixViewsARowMajorBlock) {
    std::vector<float> block = {1, 2, 3, 4, 5, 6};
    nr::Matrix<float> m = nr::convert_matrix(block, 1, 2, 0, 2);
    EXPECT_EQ(m[1][0], 1.0f);
    EXPECT_EQ(m[1][2], 3.0f);
    EXPECT_EQ(m[2][0], 4.0f);
    EXPECT_EQ(m[2][2], 6.0f);
    // Row 2, column 1 is block[(2 - 1) * 3 + 1], the element with index 4.
    m[2][1] = 50.0f;
    EXPECT_EQ(block[4], 50.0f);
    // Gives up the view only; the vector keeps its elements.
    nr::free_convert_matrix(m, 1, 2, 0, 2);
    EXPECT_EQ(block[5], 6.0f);

    // Two rows of three columns need six elements, so a vector of five is refused.
    auto small = catch_fatal([] {
        std::vector<float> five(5);
        nr::convert_matrix(five, 1, 2, 1, 3);
    });
    EXPECT_EQ(small.err, report("bad range in convert_matrix()"));
    EXPECT_EQ(small.status, 1);
    // Six elements would do for two rows, but rows 2 to 0 have length -1, and that gets the other
    // message.
    auto reversed = catch_fatal([] {
        std::vector<float> six(6);
        nr::convert_matrix(six, 2, 0, 1, 3);
    });
    EXPECT_EQ(reversed.err, report("allocation failure in convert_matrix()"));
    EXPECT_EQ(reversed.what, "allocation failure in convert_matrix()");
}

// Handles own their storage and pass it on when moved, so only the new handle may be used and the
// storage is released once.
TEST(IndexRange, HandlesMoveAndReleaseOnce) {
    nr::Vector<float> v = nr::vector(1, 4);
    v[4] = 9.0f;
    nr::Vector<float> w = std::move(v);
    EXPECT_EQ(w[4], 9.0f);
    w = nr::vector(2, 2);  // releases the old storage (the sanitized build checks)
    EXPECT_EQ(w[2], 0.0f);
    nr::Matrix<float> m = nr::matrix(1, 2, 1, 2);
    nr::Matrix<float> n = std::move(m);
    n[2][2] = 1.0f;
    EXPECT_EQ(n[2][2], 1.0f);
}

// Pivoting scales each row by its largest absolute element. A row of zeros has no such scale, so
// the routine fails before it eliminates anything.
TEST(Ludcmp, RowOfZerosIsSingular) {
    auto r = catch_fatal([] {
        nr::Matrix<float> a = nr::matrix(1, 3, 1, 3);
        fill(a, 3, {1, 2, 3, 0, 0, 0, 4, 5, 6});
        nr::Vector<int> indx = nr::ivector(1, 3);
        float d = 0;
        ludcmp(a, 3, indx, d);
        // Reached only if ludcmp comes back normally; the empty output below shows that it does
        // not.
        std::printf("returned\n");
    });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, report("Singular matrix in routine LUDCMP"));
    EXPECT_EQ(r.what, "Singular matrix in routine LUDCMP");
    EXPECT_EQ(r.status, 1);
}

// No row is zero here, so the scaling step passes. After the exchange the rows are 2, 4 and 1, 2;
// the multiplier is 0.5 and the last pivot becomes 2 - 0.5 * 4 = 0. It is replaced by 1.0e-20 so
// that later divisions stay defined, which means a singular matrix can pass without an error.
TEST(Ludcmp, SingularOnlyAfterEliminationGetsATinyPivot) {
    nr::Matrix<float> a = nr::matrix(1, 2, 1, 2);
    fill(a, 2, {1, 2, 2, 4});
    nr::Vector<int> indx = nr::ivector(1, 2);
    float d = 0;
    ludcmp(a, 2, indx, d);
    // Both rows have the same figure of merit (1/2 * 1 = 1/4 * 2): the last one wins.
    EXPECT_EQ(indx[1], 2);
    EXPECT_EQ(indx[2], 2);
    EXPECT_EQ(d, -1.0f);
    // Both factors share the matrix: the upper one on and above the diagonal, the multipliers of
    // the lower one below it, and its unit diagonal is not stored.
    EXPECT_EQ(a[1][1], 2.0f);
    EXPECT_EQ(a[1][2], 4.0f);
    EXPECT_EQ(a[2][1], 0.5f);
    EXPECT_EQ(a[2][2], 1.0e-20f);
}

// The vector indx holds the row exchanged at each step, not a finished permutation. Step 1 swaps
// rows 1 and 3, step 2 swaps rows 2 and 3, and step 3 stays at 3, hence 3, 3, 3. The value d
// changes sign at each exchange.
TEST(Ludcmp, PivotingRecordsThePermutationAndParity) {
    nr::Matrix<float> a = nr::matrix(1, 3, 1, 3);
    fill(a, 3, {0, 1, 0, 0, 0, 1, 1, 0, 0});  // a cyclic permutation matrix
    nr::Vector<int> indx = nr::ivector(1, 3);
    float d = 0;
    ludcmp(a, 3, indx, d);
    EXPECT_EQ(indx[1], 3);
    EXPECT_EQ(indx[2], 3);
    EXPECT_EQ(indx[3], 3);
    EXPECT_EQ(d, 1.0f);  // two exchanges: an even permutation
    nr::Vector<float> b = nr::vector(1, 3);
    b[1] = 7;
    b[2] = 8;
    b[3] = 9;
    // Needs the matrix as ludcmp left it together with the matching indx, and overwrites the
    // right-hand side with the solution.
    lubksb(a, 3, indx, b);
    // x2 = 7, x3 = 8, x1 = 9.
    EXPECT_EQ(b[1], 9.0f);
    EXPECT_EQ(b[2], 7.0f);
    EXPECT_EQ(b[3], 8.0f);
}

TEST(Matinv, KnownInverses) {
    struct Case {
        std::vector<float> a, inverse;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{2, 0, 0, 0, 4, 0, 0, 0, 8}, {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f}},
        // A matrix of determinant 1 with an integer inverse (hand-checked: the product
        // of the two is the identity).
        {{1, 2, 3, 0, 1, 4, 5, 6, 0}, {-24, 18, 5, 20, -15, -4, -5, 4, 1}},
        // Needs row exchanges.
        {{0, 0, 2, 0, 4, 0, 8, 0, 0}, {0, 0, 0.125f, 0, 0.25f, 0, 0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        nr::Matrix<float> a = nr::matrix(1, 3, 1, 3);
        nr::Matrix<float> y = nr::matrix(1, 3, 1, 3);
        nr::Vector<int> indx = nr::ivector(1, 3);
        fill(a, 3, c.a);
        // The third argument is 0 here and 1 in the random trials further down. Both must yield
        // the inverse, so its starting value has no influence on the result.
        matinv(a, y, 0.0f, indx);
        for (int i = 1; i <= 3; i++)
            for (int j = 1; j <= 3; j++)
                EXPECT_NEAR(y[i][j], c.inverse[static_cast<std::size_t>((i - 1) * 3 + j - 1)], 2e-4)
                    << "element " << i << "," << j << " of the inverse of case " << c.a[1];
    }
}

// The view has its own bounds, 1 to 3, but its rows lie five elements apart in storage, so code
// that assumed three adjacent columns would read the wrong elements.
TEST(Matinv, WorksOnAViewOfALargerMatrix) {
    nr::Matrix<float> big = nr::matrix(0, 4, 0, 4);
    for (int i = 0; i <= 4; i++) big[i][i] = 1.0f;
    big[2][2] = 4.0f;
    big[3][2] = 1.0f;
    nr::Matrix<float> a = nr::submatrix(big, 1, 3, 1, 3, 1, 1);  // [[1,0,0],[0,4,0],[0,1,1]]
    nr::Matrix<float> y = nr::matrix(1, 3, 1, 3);
    nr::Vector<int> indx = nr::ivector(1, 3);
    matinv(a, y, 0.0f, indx);
    EXPECT_FLOAT_EQ(y[1][1], 1.0f);
    EXPECT_FLOAT_EQ(y[2][2], 0.25f);
    // Row 3 of the inverse has to cancel the 1 in a[3][2]: -0.25 * 4 + 1 * 1 = 0.
    EXPECT_FLOAT_EQ(y[3][2], -0.25f);
    EXPECT_FLOAT_EQ(y[3][3], 1.0f);
    EXPECT_EQ(big[0][0], 1.0f);  // outside the view: untouched
    EXPECT_EQ(big[4][4], 1.0f);
}

// Random diagonally dominant matrices are well conditioned: solving must leave a
// residual at the level of single-precision rounding, and matinv's result times the
// matrix must give the identity.
TEST(Ludcmp, SmallResidualsOnRandomWellConditionedMatrices) {
    // A fixed seed repeats the same matrices on each run, so a failing trial number can be
    // reproduced.
    std::mt19937 gen(12345);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int trial = 0; trial < 50; trial++) {
        // Sizes run from 1 to 8 and repeat.
        int n = 1 + trial % 8;
        nr::Matrix<float> a = nr::matrix(1, n, 1, n);
        // ludcmp replaces a by its factors, so the residual needs a copy of the input. Row and
        // column 0 stay unused to keep the indices the same as in a.
        std::vector<std::vector<double>> keep(static_cast<std::size_t>(n + 1),
                                              std::vector<double>(static_cast<std::size_t>(n + 1)));
        for (int i = 1; i <= n; i++)
            for (int j = 1; j <= n; j++) {
                // Adding n makes the diagonal dominate: for n = 4 it lies between 3 and 5, while
                // the other three entries of a row add up to at most 3 in size.
                a[i][j] = u(gen) + (i == j ? static_cast<float>(n) : 0.0f);
                keep[i][j] = a[i][j];
            }
        nr::Vector<float> b = nr::vector(1, n);
        std::vector<double> rhs(static_cast<std::size_t>(n + 1));
        // The right-hand side is kept too, because lubksb writes the solution over b.
        for (int i = 1; i <= n; i++) rhs[i] = b[i] = u(gen);
        nr::Vector<int> indx = nr::ivector(1, n);
        float d = 0;
        ludcmp(a, n, indx, d);
        EXPECT_TRUE(d == 1.0f || d == -1.0f);
        lubksb(a, n, indx, b);
        for (int i = 1; i <= n; i++) {
            // The residual is summed in double, so what it shows comes from the single-precision
            // solution and hardly from the check itself.
            double r = -rhs[i];
            for (int j = 1; j <= n; j++) r += keep[i][j] * b[j];
            EXPECT_LT(std::fabs(r), 1e-5) << "trial " << trial << " row " << i;
        }
    }
    for (int trial = 0; trial < 20; trial++) {
        nr::Matrix<float> a = nr::matrix(1, 3, 1, 3);
        nr::Matrix<float> y = nr::matrix(1, 3, 1, 3);
        double keep[4][4];
        // The copy stays apart from a, so the product below uses the input whatever matinv leaves
        // in a.
        for (int i = 1; i <= 3; i++)
            for (int j = 1; j <= 3; j++) keep[i][j] = a[i][j] = u(gen) + (i == j ? 3.0f : 0.0f);
        nr::Vector<int> indx = nr::ivector(1, 3);
        matinv(a, y, 1.0f, indx);
        for (int i = 1; i <= 3; i++)
            for (int j = 1; j <= 3; j++) {
                // Element i, j of the matrix times its computed inverse, which should be 1 on the
                // diagonal and 0 elsewhere.
                double p = 0;
                for (int k = 1; k <= 3; k++) p += keep[i][k] * y[k][j];
                EXPECT_NEAR(p, i == j ? 1.0 : 0.0, 1e-5);
            }
    }
}

// The second motion is changed in place: R2 becomes R1 R2, and V2 becomes R1 V2 + V1. With the
// identity as R1 only the sum of the translations remains.
TEST(Update, IdentityRotationAddsTheTranslation) {
    std::array<std::array<float, 3>, 3> R1{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::array<float, 3> V1{1, 2, 3};
    std::array<std::array<float, 3>, 3> R2{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    std::array<float, 3> V2{10, 20, 30};
    auto R2_before = R2;
    update(R1, V1, R2, V2);
    EXPECT_EQ(R2, R2_before);
    EXPECT_EQ(V2, (std::array<float, 3>{11, 22, 33}));
}

// The two turns do not commute, so a product taken in the wrong order fails: R2 R1 would have 0,
// -1, 0 as its first row, not 0, 0, 1. The translation must be turned by R1 before V1 is added.
TEST(Update, ComposesTwoMotions) {
    // R1: a quarter turn about z; R2: a quarter turn about x. Worked by hand.
    std::array<std::array<float, 3>, 3> R1{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    std::array<float, 3> V1{1, 0, -1};
    std::array<std::array<float, 3>, 3> R2{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}};
    std::array<float, 3> V2{2, 3, 4};
    update(R1, V1, R2, V2);
    EXPECT_EQ(R2, (std::array<std::array<float, 3>, 3>{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}));
    EXPECT_EQ(V2, (std::array<float, 3>{-2, 2, 3}));  // R1 (2,3,4) = (-3,2,4), plus V1
}

// The points are chosen for whole-number roots, so exact comparison is fair: 9 + 16 + 144 = 169
// gives 13, and differences of 2, 3 and 6 give 49 and so 7.
TEST(Tdist, DistanceOfTwoPoints) {
    EXPECT_EQ(tdist({0, 0, 0}, {3, 4, 12}), 13.0f);
    EXPECT_EQ(tdist({1, 1, 1}, {-1, -2, -5}), 7.0f);
    EXPECT_EQ(tdist({2.5f, 0, 0}, {2.5f, 0, 0}), 0.0f);
}

/*
 * Checks distances, centres, radii, statistics and transforms against values small enough to work
 * out by hand. Points are float vectors in Å or integer coordinates, and the integer routines that
 * report lengths also take the number of units per Å, here mostly 1000. Several expectations fix
 * truncation, a capped minimum and INT_MIN for values out of range, so a seemingly more exact
 * calculation can still fail. The tests share no state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "test_support.h"
#include "voral/aadat.h"
#include "voral/qav_vector.h"

namespace voral {
namespace {

TEST(Geometry, DistancesOfAThreeFourFiveTriangle) {
    EXPECT_FLOAT_EQ(dist({1, 1, 1}, {4, 5, 1}), 5.0f);
    EXPECT_FLOAT_EQ(QAV_dist({1, 1, 1}, {4, 5, 1}), 5.0f);
    EXPECT_FLOAT_EQ(idist({1000, 1000, 0}, {4000, 5000, 0}, 1000), 5.0f);
    EXPECT_FLOAT_EQ(QAV_idist({-1000, 0, 7}, {2000, 4000, 7}, 1000), 5.0f);
}

TEST(Geometry, PowerDistanceSumsAxisTermsWithoutARoot) {
    const icoord o{0, 0, 0}, p{300, 400, 0};
    // The axis differences are 3, 4 and 0 Å. Power 2 gives 9 + 16 = 25 and power 1 gives 7; at
    // power 0 each axis counts 1, even the zero one, hence 3. A negative power gives the same 3
    // instead of reciprocals, which would divide by zero on z.
    struct Case {
        int power;
        float want;
    };
    for (const Case c : {Case{2, 25.0f}, Case{1, 7.0f}, Case{0, 3.0f}, Case{-1, 3.0f}, Case{3, 27.0f + 64.0f}}) {
        EXPECT_FLOAT_EQ(QAV_ipowdist(o, p, 100, c.power), c.want) << "power " << c.power;
        EXPECT_FLOAT_EQ(QAV_ipowdist(p, o, 100, c.power), c.want) << "power " << c.power;
    }
}

TEST(Geometry, DifferencesOfFarApartPointsDoNotWrap) {
    // Each point fits an int, their difference does not: 4,000,000 Å apart.
    const icoord a{2000000000, 0, 0}, b{-2000000000, 0, 0};
    // Wrapped to 32 bits, the difference of 4,000,000,000 would become -294,967,296, about 294,967
    // Å, so the subtraction needs a wider type.
    EXPECT_FLOAT_EQ(QAV_ipowdist(a, b, 1000, 1), 4.0e6f);
    EXPECT_FLOAT_EQ(QAV_ipowdist(b, a, 1000, 1), 4.0e6f);
    EXPECT_FLOAT_EQ(QAV_idist(a, b, 1000), 4.0e6f);
}

TEST(Geometry, WeightedCentreTruncatesEachTerm) {
    // Glycine at 0 and tryptophan at 2.430 Å: M = 57 + 186 and x = trunc(186/243 * 2430).
    const std::vector<icoord> pts{{0, 0, 0}, {2430, 243, -2430}};
    float M = 0;
    const icoord c = QAV_c_of_m_pep(pts, "GW", 1, M);
    EXPECT_FLOAT_EQ(M, 243.0f);
    EXPECT_EQ(c, (icoord{1860, 186, -1860}));
    // The same weights given as ints.
    const std::vector<int> w{57, 186};
    EXPECT_EQ(QAV_c_of_m(pts, w, 1), c);
}

// Each point adds a third of its coordinate, and the total is cut to an integer at once. For x, 0
// + 1/3 falls back to 0 three times, where one final cut would give 1; y goes through 1, 2 and 3.
// M is then the number of points.
TEST(Geometry, UnweightedCentreTruncatesTheRunningValue) {
    const std::vector<icoord> pts{{1, 3, 0}, {1, 3, 0}, {1, 3, 0}};
    float M = 0;
    EXPECT_EQ(QAV_c_of_m_pep(pts, "", 0, M), (icoord{0, 3, 0}));
    EXPECT_FLOAT_EQ(M, 3.0f);
    EXPECT_EQ(QAV_c_of_m(pts, {}, 0), (icoord{0, 3, 0}));
}

TEST(Geometry, LettersWithoutAMassWeighNothing) {
    // 'h' (hetero group) is past the table's end, and the third point has no letter.
    const std::vector<icoord> pts{{0, 0, 0}, {9000, 0, 0}, {9000, 0, 0}};
    float M = 0;
    EXPECT_EQ(QAV_c_of_m_pep(pts, "Gh", 1, M), (icoord{0, 0, 0}));
    EXPECT_FLOAT_EQ(M, 57.0f);
    EXPECT_FLOAT_EQ(QAV_r_of_gyration_pep({0, 0, 0}, pts, "Gh", 1, 1000, 2), 0.0f);
}

TEST(Geometry, RadiusOfGyration) {
    const std::vector<icoord> pair{{0, 0, 0}, {2000, 0, 0}};
    EXPECT_FLOAT_EQ(QAV_r_of_gyration_pep({1000, 0, 0}, pair, "", 0, 1000, 2), 1.0f);
    EXPECT_FLOAT_EQ(QAV_r_of_gyration({1000, 0, 0}, pair, {}, 0, 1000, 2), 1.0f);
    // Weighted, by hand: sqrt(57/243 * 1.86^2 + 186/243 * 0.57^2) = 1.029660.
    const std::vector<icoord> gw{{0, 0, 0}, {2430, 0, 0}};
    EXPECT_NEAR(QAV_r_of_gyration_pep({1860, 0, 0}, gw, "GW", 1, 1000, 2), 1.029660f, 2e-6);
    const std::vector<int> w{57, 186};
    EXPECT_NEAR(QAV_r_of_gyration({1860, 0, 0}, gw, w, 1, 1000, 2), 1.029660f, 2e-6);
}

TEST(Geometry, DistanceStatistics) {
    // Points at 0, 3 and 4 Å on a line: distances 3, 4 and 1.
    const std::vector<icoord> line{{0, 0, 0}, {3000, 0, 0}, {4000, 0, 0}};
    float mean, sd, max, min;
    EXPECT_EQ(QAV_dist_stats(line, mean, sd, max, min, 1000, 2), 0);
    EXPECT_FLOAT_EQ(mean, 8.0f / 3.0f);
    // The deviation divides by the number of pairs, not by one less: the squares sum to 9 + 16 + 1
    // = 26, so the variance is (26 - 64/3) / 3 = 1.56 and its root about 1.25.
    EXPECT_NEAR(sd, std::sqrt((26.0 - 64.0 / 3.0) / 3.0), 1e-5);
    EXPECT_FLOAT_EQ(max, 4.0f);
    EXPECT_FLOAT_EQ(min, 1.0f);
    // Power 1: each distance is the sum of the axis differences (3, 2 and 5 here),
    // and the deviation is still that of the distances.
    const std::vector<icoord> tri{{0, 0, 0}, {1000, 2000, 0}, {0, 0, 2000}};
    EXPECT_EQ(QAV_dist_stats(tri, mean, sd, max, min, 1000, 1), 0);
    EXPECT_FLOAT_EQ(mean, 10.0f / 3.0f);
    EXPECT_NEAR(sd, std::sqrt((38.0 - 100.0 / 3.0) / 3.0), 1e-5);
    EXPECT_FLOAT_EQ(max, 5.0f);
    EXPECT_FLOAT_EQ(min, 2.0f);
}

// The distances are 200, 300 and about 360.6 Å, yet the minimum comes back as 100, so that result
// can also mean that no pair is so close. The maximum is the true one.
TEST(Geometry, DistanceStatisticsMinimumNeverExceedsOneHundred) {
    const std::vector<icoord> far{{0, 0, 0}, {200000, 0, 0}, {0, 300000, 0}};
    float mean, sd, max, min;
    QAV_dist_stats(far, mean, sd, max, min, 1000, 2);
    EXPECT_FLOAT_EQ(min, 100.0f);
    EXPECT_NEAR(max, std::sqrt(200.0 * 200.0 + 300.0 * 300.0), 1e-3);
}

TEST(Geometry, MatmultRotatesThenTranslates) {
    // A quarter turn about z, then a shift of (1, 2, 3).
    const mat3 R{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    std::vector<vec3> pts{{1, 0, 0}, {0, 2, 5}};
    // The points change in place and the return value is their number. Rotation takes (1, 0, 0) to
    // (0, 1, 0) and the shift then gives (1, 3, 3); shifting first would give (-2, 2, 3).
    EXPECT_EQ(matmult(R, {1, 2, 3}, pts), 2);
    EXPECT_EQ(pts[0], (vec3{1, 3, 3}));
    EXPECT_EQ(pts[1], (vec3{-1, 2, 8}));
    EXPECT_EQ(matmult(R, {1, 2, 3}, {}), 0);
}

TEST(Geometry, IntegerTransformWorksInAngstrom) {
    std::vector<icoord> pts{{1500, -200, 7}, {0, 0, 0}};
    EXPECT_EQ(QAV_imatmult(identity3, {1, 0, 0}, pts, 1000), 0);
    EXPECT_EQ(pts[0], (icoord{2500, -200, 7}));
    EXPECT_EQ(pts[1], (icoord{1000, 0, 0}));
    // Truncation toward zero: -0.25 Å with precision 1 becomes 0, not -1.
    std::vector<icoord> one{{0, 0, 0}};
    QAV_imatmult(identity3, {-0.25f, 1.75f, 0}, one, 1);
    EXPECT_EQ(one[0], (icoord{0, 1, 0}));
}

TEST(Geometry, ValuesNoIntHoldsBecomeIntMin) {
    // A translation of 10^7 Å is 10^10 precision units; letters that weigh nothing make
    // a total weight of 0 and the weighted centre NaN.
    std::vector<icoord> pts{{0, 0, 0}};
    QAV_imatmult(identity3, {1.0e7f, -1.0e7f, 0}, pts, 1000);
    // Overflow in either direction gives INT_MIN, so a large positive value does not stop at
    // INT_MAX. The z axis stays in range and keeps its value.
    EXPECT_EQ(pts[0], (icoord{INT_MIN, INT_MIN, 0}));
    float M = -1;
    const std::vector<icoord> het{{1000, 2000, 3000}};
    EXPECT_EQ(QAV_c_of_m_pep(het, "h", 1, M), (icoord{INT_MIN, INT_MIN, INT_MIN}));
    EXPECT_FLOAT_EQ(M, 0.0f);
}

TEST(Geometry, VectorOperations) {
    EXPECT_EQ(QAV_vector_diff({1, 2, 3}, {3, 2, 1}), (vec3{-2, 0, 2}));
    EXPECT_EQ(QAV_vector_ave({1, 2, 3}, {3, 2, 2}), (vec3{2, 2, 2.5f}));
    EXPECT_EQ(QAV_vector_cross({1, 0, 0}, {0, 1, 0}), (vec3{0, 0, 1}));
    EXPECT_EQ(QAV_vector_cross({0, 1, 0}, {1, 0, 0}), (vec3{0, 0, -1}));
    EXPECT_EQ(QAV_vector_cross({2, 3, 4}, {5, 6, 7}), (vec3{-3, 6, -3}));
    vec3 v{3, 0, 4};
    EXPECT_EQ(QAV_vector_unify(v), 0);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
    const vec3 s = QAV_vector_set_dist({0, 3, 4}, 10.0);
    EXPECT_FLOAT_EQ(s[1], 6.0f);
    EXPECT_FLOAT_EQ(s[2], 8.0f);
}

TEST(Geometry, PrintVector) {
    const auto run = test::run_captured([] {
        QAV_print_vector({1, 0, 0});
        QAV_print_vector({-3, 4, 0});
    });
    EXPECT_EQ(run.out,
              "( 1.00000,  0.00000,  0.00000) length:  1.00000\n"
              "(-3.00000,  4.00000,  0.00000) length:  5.00000\n");
}

// The index is the distance from 'A' in ASCII, so the table runs on past 'Z' at 25: '_' is entry
// 30 and 'c' entry 34, with a mass of its own.
TEST(Geometry, MassTableIsIndexedFromA) {
    EXPECT_EQ(AA_MASS['W' - 'A'], 186);
    EXPECT_EQ(AA_MASS['X' - 'A'], 110);
    EXPECT_EQ(AA_MASS['c' - 'A'], 103);
    EXPECT_EQ(AA_MASS['_' - 'A'], 0);
}

}  // namespace
}  // namespace voral

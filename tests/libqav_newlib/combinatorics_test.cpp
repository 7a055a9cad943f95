// Factorials, binomial coefficients and the enumeration of combinations.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

#include "voral/qav_random.h"

using namespace voral;

TEST(QavFactorial, ProductInDoublePrecision) {
    EXPECT_EQ(QAV_factorial(0), 1.0);
    EXPECT_EQ(QAV_factorial(-3), 1.0);
    EXPECT_EQ(QAV_factorial(1), 1.0);
    EXPECT_EQ(QAV_factorial(5), 120.0);
    EXPECT_EQ(QAV_factorial(20), 2432902008176640000.0);
    EXPECT_TRUE(std::isfinite(QAV_factorial(170)));
    EXPECT_TRUE(std::isinf(QAV_factorial(171)));
}

TEST(QavNCr, SmallCasesAndOutsideTheRange) {
    struct Case {
        int n, r, expected;
    };
    const Case cases[] = {
        {5, 2, 10},
        {5, 3, 10},
        {5, 0, 1},
        {5, 5, 1},
        {0, 0, 1},
        {1, 1, 1},
        {5, 6, 0},
        {5, -1, 0},
        {-1, 0, 0},
        {-3, -1, 0},
        {24, 1, 24},  // a quotient of factorials truncates this to 23
        {30, 15, 155117520},
        {33, 16, 1166803110},  // the largest central coefficient that fits
        {INT_MAX, 1, INT_MAX},
        {INT_MAX, INT_MAX - 1, INT_MAX},
        {65536, 2, 2147450880},  // just below INT_MAX
        {65537, 2, INT_MAX},     // 2147516416: just above, saturated
    };
    for (const Case& c : cases) EXPECT_EQ(QAV_nCr(c.n, c.r), c.expected) << c.n << " over " << c.r;
}

// Every coefficient up to n = 70 against Pascal's triangle kept in 64-bit integers
// (saturated at INT_MAX like the function): exact where it fits, INT_MAX beyond.
TEST(QavNCr, MatchesPascalsTriangleAndSaturates) {
    std::vector<std::int64_t> row = {1};
    for (int n = 0; n <= 70; n++) {
        for (int r = 0; r <= n; r++) {
            std::int64_t want = std::min<std::int64_t>(row[static_cast<std::size_t>(r)], INT_MAX);
            ASSERT_EQ(QAV_nCr(n, r), want) << n << " over " << r;
        }
        std::vector<std::int64_t> next(row.size() + 1, 1);
        for (std::size_t r = 1; r < row.size(); r++)
            next[r] = std::min<std::int64_t>(row[r - 1] + row[r], std::int64_t{1} << 40);
        row = next;
    }
    EXPECT_EQ(QAV_nCr(1000, 500), INT_MAX);
    EXPECT_EQ(QAV_nCr(INT_MAX, INT_MAX / 2), INT_MAX);
}

TEST(QavComb, EnumeratesSubsetsInLexicographicOrder) {
    std::vector<int> cur = {0, 0, 0};
    auto list = QAV_comb(2, 1, 3, cur, {});
    EXPECT_EQ(list, (std::vector<std::vector<int>>{{1, 2}, {1, 3}, {2, 3}}));

    std::vector<int> cur3 = {0, 0};  // shorter than k + 1: extended
    auto list3 = QAV_comb(3, 1, 5, cur3, {{9, 9, 9}});
    const std::vector<std::vector<int>> expected = {
        {9, 9, 9},  // the list so far is kept
        {1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 3, 4}, {1, 3, 5}, {1, 4, 5}, {2, 3, 4}, {2, 3, 5}, {2, 4, 5}, {3, 4, 5},
    };
    EXPECT_EQ(list3, expected);
}

TEST(QavComb, CountsAndEdges) {
    for (int n = 0; n <= 8; n++) {
        for (int k = 1; k <= n + 1; k++) {
            std::vector<int> cur(static_cast<std::size_t>(k) + 1, 0);
            auto list = QAV_comb(k, 1, n, cur, {});
            ASSERT_EQ(static_cast<int>(list.size()), QAV_nCr(n, k)) << k << " of " << n;
            // Each a strictly increasing run within 1 ... n, and the list strictly
            // increasing: distinct subsets in lexicographic order, as many as there are.
            for (std::size_t i = 0; i < list.size(); i++) {
                const std::vector<int>& c = list[i];
                ASSERT_EQ(static_cast<int>(c.size()), k);
                ASSERT_GE(c.front(), 1);
                ASSERT_LE(c.back(), n);
                ASSERT_TRUE(std::adjacent_find(c.begin(), c.end(), std::greater_equal<>()) == c.end());
                if (i > 0) {
                    ASSERT_LT(list[i - 1], c);
                }
            }
        }
    }
    std::vector<int> cur;
    EXPECT_TRUE(QAV_comb(0, 1, 5, cur, {}).empty());  // level 1 is beyond k = 0
    EXPECT_TRUE(QAV_comb(2, 0, 5, cur, {}).empty());  // level 0 ends at once
    // No subsets of an empty set, and no overflow working that out (the sanitized
    // build stops on one).
    EXPECT_TRUE(QAV_comb(2, 1, INT_MIN, cur, {}).empty());
    EXPECT_TRUE(QAV_comb(2, 1, -1, cur, {}).empty());
}

// The voxel table numbers each cell once, in the order first met, through the doublings
// of a table sized for far fewer cells than it is given.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "cell_index.h"

namespace voral {
namespace {

TEST(CellIndex, NumbersEachCellOnceInFirstOrderAcrossDoublings) {
    for (const std::size_t expected : {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{5000}}) {
        detail::cell_index cells(expected);
        std::map<std::uint64_t, std::uint32_t> want;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> index(-12, 12);
        for (int i = 0; i < 20000; ++i) {
            // Whole-number indices, many repeated, some far out and clamped.
            const double far = i % 997 == 0 ? 1e9 : 1;
            const std::uint64_t key = detail::cell_key(index(rng) * far, index(rng), index(rng));
            const auto [at, fresh] = want.try_emplace(key, static_cast<std::uint32_t>(want.size()));
            ASSERT_EQ(cells.insert(key), at->second) << "expected " << expected << ", insert " << i;
        }
        EXPECT_EQ(cells.size(), want.size());
        EXPECT_GT(want.size(), 10000U);  // many doublings past any of the sizes given
    }
}

}  // namespace
}  // namespace voral

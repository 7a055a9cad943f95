// The batch engine's public calls, as the Python module makes them, over the example
// domain files and the DSSP files of tests/data.

#include <gtest/gtest.h>

#include "test_support.h"
#include "voral/input.h"
#include "voral/screen_batch.h"

namespace voral {
namespace {

const std::string examples = std::string(VORAL_TEST_DATA) + "/../../examples/";

screen_options from_data() {
    screen_options o;
    o.numbering.dssp_dir = VORAL_TEST_DATA;
    return o;
}

TEST(BatchApi, ScreensFilesInOrderAndCountsProgress) {
    const std::vector<std::string> paths{examples + "1hpv_flap.domains", examples + "absent.domains",
                                         examples + "1ubi_pieces.domains", examples + "1r19.domains"};
    std::vector<std::size_t> progress;
    const auto rows = screen_many(paths, from_data(), 2, [&](std::size_t done) { progress.push_back(done); });
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].input, paths[i]);
    EXPECT_EQ((std::vector{rows[0].kesto, rows[0].mirel, rows[2].kesto, rows[2].mirel, rows[3].kesto, rows[3].mirel}),
              (std::vector{verdict::fail, verdict::pass, verdict::pass, verdict::fail, verdict::pass, verdict::pass}));
    EXPECT_TRUE(rows[1].error());
    EXPECT_EQ(rows[1].reason, examples + "absent.domains: No such file or directory");
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4}));

    const screen_row one = screen_file(paths[0], from_data());
    EXPECT_EQ(one.reason, rows[0].reason);

    screen_options second_half = from_data();
    second_half.shard = 2;
    second_half.shards = 2;
    const auto half = screen_many(paths, second_half, 1);
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[0].input, paths[2]);
}

TEST(BatchApi, ScreensCathDomallChains) {
    test::TempDir dir;
    const std::string path = dir.write("CathDomall", "# comment\n"
                                                     "1hpvA D02 F00  2  A 1 - A 42 -  A 59 - A 99 -  1  A 43 - A 58 -\n"
                                                     "\n"
                                                     "1hpvB D01 F00  1  B 1 - B 99 -\n");
    const auto rows = screen_cath_domall(path, from_data(), 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].input, "1hpvA");
    EXPECT_EQ(rows[0].reason, "1hpvA02 (16 residues) in the gap of 1hpvA01 (83), ratio 5.19 > 1.6");
    EXPECT_EQ((std::pair{rows[1].kesto, rows[1].mirel}), (std::pair{verdict::pass, verdict::pass}));
    EXPECT_THROW(screen_cath_domall(dir.file("absent"), from_data(), 1), read_error);
}

}  // namespace
}  // namespace voral

// The batch engine's public calls, as the Python module makes them, over the example
// domain files and the DSSP files of tests/data.

#include <gtest/gtest.h>

#include "test_support.h"
#include "voral/cath_domall.h"
#include "voral/engine.h"
#include "voral/input.h"
#include "voral/screen_batch.h"

namespace voral {
namespace {

const std::string examples = std::string(VORAL_TEST_DATA) + "/../../examples/";

// DSSP files are taken straight from the test data directory, without VORALDIR. The other options
// keep their defaults, under which both screens run and no path is left to another shard.
screen_options from_data() {
    screen_options o;
    o.numbering.dssp_dir = VORAL_TEST_DATA;
    return o;
}

TEST(BatchApi, ScreensFilesInOrderAndCountsProgress) {
    // The absent file stands second, so its ERROR row has to keep its place between rows that
    // succeed.
    const std::vector<std::string> paths{examples + "1hpv_flap.domains", examples + "absent.domains",
                                         examples + "1ubi_pieces.domains", examples + "1r19.domains"};
    std::vector<std::size_t> progress;
    // The callback appends without a lock, so with two workers this relies on progress being
    // reported one call at a time.
    const auto rows = screen_many(paths, from_data(), 2, [&](std::size_t done) { progress.push_back(done); });
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].input, paths[i]);
    EXPECT_EQ((std::vector{rows[0].kesto, rows[0].mirel, rows[2].kesto, rows[2].mirel, rows[3].kesto, rows[3].mirel}),
              (std::vector{verdict::fail, verdict::pass, verdict::pass, verdict::fail, verdict::pass, verdict::pass}));
    EXPECT_TRUE(rows[1].error());
    // A domain file that cannot be opened becomes a row with the system's message, while an
    // unreadable CathDomall table throws, as the next test checks.
    EXPECT_EQ(rows[1].reason, examples + "absent.domains: No such file or directory");
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4}));

    const screen_row one = screen_file(paths[0], from_data());
    EXPECT_EQ(one.reason, rows[0].reason);

    // Shard 2 of 2 over four paths is the slice of positions 2 and 3, so its first row is
    // paths[2].
    screen_options second_half = from_data();
    second_half.shard = 2;
    second_half.shards = 2;
    const auto half = screen_many(paths, second_half, 1);
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[0].input, paths[2]);
}

TEST(BatchApi, ScreensCathDomallChains) {
    test::TempDir dir;
    // The comment and the blank line give no row. In 1hpvA, domain 01 has 1-42 and 59-99, 42 + 41
    // = 83 residues, around the 16 of domain 02 (43-58): 83 / 16 = 5.1875, shown as 5.19.
    const std::string path = dir.write("CathDomall",
                                       "# comment\n"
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

// A caller's own row type, many rows a unit: a domain of a chain.
struct domain_row {
    std::string domain;
    // The chain's position in the whole table, not in the shard: shard 2's first chain has place
    // 200.
    std::size_t place = 0;
};

TEST(EngineApi, GivesEachUnitsRowsInOrderToTheChannelsAndTheSink) {
    test::TempDir dir;
    // Chain c has c % 4 domains: none, one, two or three rows.
    const std::vector<std::string> lines{"D00 F00\n", "D01 F00  1  A 1 - A 50 -\n",
                                         "D02 F00  1  A 1 - A 50 -  1  A 51 - A 90 -\n",
                                         "D03 F00  1  A 1 - A 30 -  1  A 31 - A 60 -  1  A 61 - A 90 -\n"};
    std::string table;
    std::vector<std::string> expected;  // every domain, in order, with its chain's place
    // A hundred chains of each kind make 600 domains, 300 in each shard.
    for (std::size_t c = 0; c < 400; ++c) {
        // Ids run from 1000A to 1399A, a four-character code and a chain letter. Domain ids add
        // two digits, as in 1003A01.
        const std::string chain = std::to_string(1000 + c) + "A";
        table += chain + " " + lines[c % 4];
        for (std::size_t d = 1; d <= c % 4; ++d)
            expected.push_back(chain + "0" + std::to_string(d) + "@" + std::to_string(c));
    }
    const std::string path = dir.write("CathDomall", table);
    engine::run<domain_row> run;
    run.work = [](input_unit&& unit, const engine::unit_context& at, std::vector<domain_row>& out) {
        std::optional<cath_chain> chain = read_cath_line(unit.text, static_cast<int>(unit.line));
        // A failed ASSERT returns from this lambda alone: the unit then gives no rows and the row
        // comparison below fails too.
        ASSERT_TRUE(chain && chain->error.empty()) << unit.text;
        for (const domain_loc& d : chain->domains) out.push_back({d.id, at.place});
    };
    for (unsigned jobs : {1u, 4u}) {
        for (unsigned shard : {1u, 2u}) {
            screen_options options;
            options.shard = shard;
            options.shards = 2;
            std::string text;
            std::vector<std::string> rows;
            std::vector<std::size_t> progress;
            // Channels and sink are set again in each pass because they refer to that pass's own
            // text and rows.
            run.channels = {{[](const domain_row& r, std::string& t) { t += r.domain + "\n"; },
                             [&](std::string& t) { text += t; }}};
            run.sink = [&](domain_row&& r) {
                rows.push_back(r.domain + "@" + std::to_string(r.place));
                // The channel's text must already hold the row's line when the sink gets the row.
                EXPECT_NE(text.find(r.domain + "\n"), std::string::npos) << "a row before its text";
            };
            engine::run_units({{&cath_domall_kind(), path}}, options, jobs, run,
                              [&](std::size_t done, std::size_t total) {
                                  progress.push_back(done);
                                  // The total counts the shard's chains, 200 of 400, including
                                  // those that give no row.
                                  EXPECT_EQ(total, 200u);
                              });
            EXPECT_EQ(progress.size(), 200u) << "each chain is done once, rows or none";
            std::vector<std::string> part;
            // The number after @ is the chain's place: below 200 belongs to shard 1, the rest to
            // shard 2. The order of expected is kept, so a row out of place fails the comparison.
            for (const std::string& e : expected)
                if ((std::stoul(e.substr(e.find('@') + 1)) < 200) == (shard == 1)) part.push_back(e);
            EXPECT_EQ(rows, part) << jobs << " jobs, shard " << shard;
            std::string lines_expected;
            for (const std::string& r : part) lines_expected += r.substr(0, r.find('@')) + "\n";
            EXPECT_EQ(text, lines_expected);
        }
    }
    run.sink = [](domain_row&&) {};
    // A table that cannot be read throws to the caller, with no ERROR row to stand for it.
    EXPECT_THROW(engine::run_units({{&cath_domall_kind(), dir.file("absent")}}, screen_options{}, 2, run), read_error);
}

}  // namespace
}  // namespace voral

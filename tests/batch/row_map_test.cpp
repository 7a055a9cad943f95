// The domain map a row carries under keep_map: segments placed on the real 1hpv
// numbering (chain A 1-99 at positions 0-98, a break at 99, chain B 1-99 at 100-198);
// and the sequential numbering records of a worker's maps.

#include <gtest/gtest.h>

#include "row_map.h"
#include "screen_one.h"
#include "test_support.h"
#include "voral/dssp_text.h"
#include "voral/viewer_scripts.h"

namespace voral::batch {
namespace {

// Screens one domain file twice against a fixed numbering, first with default options and then
// with keep_map, and compares the map of the second row with a table of expected segments. The
// first pass shows that a row has no map unless asked. The last domain ends on a residue the
// numbering lacks, so the second pass also shows that an ERROR row still carries its map.
const std::string data = VORAL_TEST_DATA;

TEST(RowMap, PlacesEachSegmentAndMarksWhatTheNumberingLacks) {
    const dssp_numbering dssp{data + "/1hpv.dssp", read_dssp_numbering_file(data + "/1hpv.dssp"), ""};
    const numbering_lookup lookup = [&](const std::string&) -> const dssp_numbering& { return dssp; };
    test::TempDir dir;
    dir.write("1hpv.pdb", "");
    const std::string path = dir.write("in.domains",
                                       "1hpv.pdb 1hpv-A { A 1 _ to A 50 _ B 10 _ to B 20 _ }\n"
                                       "1hpv.pdb 1hpv-B { CHAIN B }\n"
                                       "1hpv.pdb 1hpv-C { A 60 _ to A 120 _ }\n"
                                       // a range, though written as the parser writes a chain
                                       "1hpv.pdb 1hpv-D { A 0 ? to A 0 ? }\n");
    screen_options options;
    EXPECT_EQ(screen_path(path, lookup, options).map, nullptr);

    options.output.keep_map = true;
    const screen_row row = screen_path(path, lookup, options);
    EXPECT_TRUE(row.error());  // A 120 is not in the numbering
    ASSERT_NE(row.map, nullptr);
    const domain_map& m = *row.map;
    EXPECT_EQ(m.domains, (std::vector<std::string>{"1hpv-A", "1hpv-B", "1hpv-C", "1hpv-D"}));
    ASSERT_EQ(numbering_of(m).size(), 199u);
    EXPECT_TRUE(is_break(numbering_of(m)[99]));
    EXPECT_EQ(m.numbering_path, dssp.path);
    EXPECT_EQ(m.structure_path, (dir.path / "1hpv.pdb").string());
    struct Want {
        int domain, start, end;
        bool matched;
        brookn first;
        segment_cover cover;
    };
    const Want want[] = {{0, 0, 49, true, {1, 'A', ' '}, segment_cover::range},
                         {0, 109, 119, true, {10, 'B', ' '}, segment_cover::range},
                         {1, 100, 198, true, {0, 'B', ' '}, segment_cover::chain},
                         {2, -1, -1, false, {60, 'A', ' '}, segment_cover::range},
                         {3, -1, -1, false, {0, 'A', '?'}, segment_cover::range}};
    ASSERT_EQ(m.segments.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const map_segment& s = m.segments[i];
        EXPECT_EQ((std::tuple{s.domain, s.start, s.end, s.matched}),
                  (std::tuple{want[i].domain, want[i].start, want[i].end, want[i].matched}))
            << "segment " << i;
        EXPECT_EQ(cover_of(s), want[i].cover) << "segment " << i;
        if (i != 2) {  // CHAIN B's own numbers are the reader's
            EXPECT_EQ(s.first, want[i].first) << "segment " << i;
        }
    }
}

// A worker's sequential numberings: its own records for the lengths it keeps, the same
// record for a length met again, the run's for a long one; the place that two lengths
// or chains share never gives one for the other.
TEST(RecentNumberings, SequentialRecordsAreKeptByLengthAndChain) {
    const auto plan = [](unsigned char chain, int count) {
        sequential_plan p;
        p.chain = chain;
        p.count = count;
        return p;
    };
    sequential_records run;
    recent_numberings worker;
    // A's 5 and B's 5 are 31 places apart, B's 5 in A's 36's place; 1,029 (which would
    // share A's 5's place) and 300,000 are longer than a worker keeps.
    for (const sequential_plan& p :
         {plan('A', 5), plan('A', 1029), plan('B', 5), plan('A', 36), plan('A', 300000), plan('A', 0), plan('A', 5)}) {
        const auto record = worker.get(p, &run);
        ASSERT_TRUE(record);
        EXPECT_EQ(*record, sequential_numbering(p).numbering) << p.chain << p.count;
        EXPECT_EQ(worker.get(p, &run), record) << "met again: " << p.chain << p.count;
        EXPECT_EQ(record == run.get(p), p.count > 768) << p.chain << p.count;
    }
    recent_numberings alone;
    EXPECT_EQ(*alone.get(plan('C', 300000), nullptr), sequential_numbering(plan('C', 300000)).numbering);
}

}  // namespace
}  // namespace voral::batch

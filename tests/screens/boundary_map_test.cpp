#include "voral/boundary_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen_domains.h"
#include "test_support.h"

namespace voral {
namespace {

TEST(PdbCode, StemCutToFourCharacters) {
    struct Case { const char* id; const char* want; };
    for (const Case c : {Case{"1abc-2", "1abc"}, Case{"1abcA", "1abc"}, Case{"1ab-x", "1ab"},
                         Case{"1hpv", "1hpv"}, Case{"-1abc", ""}, Case{"", ""},
                         Case{"1r19A1-2", "1r19"}}) {
        EXPECT_EQ(pdb_code(c.id), c.want) << c.id;
    }
}

// A numbering like a DSSP table's: chain A 1-3, a break, chain B 1-2 with 2A after 2,
// and chain A's 3 again at the end.
const std::vector<brookn> numbering = {
    {1, 'A', ' '}, {2, 'A', ' '}, {3, 'A', ' '}, {0, '!', ' '},
    {1, 'B', ' '}, {2, 'B', ' '}, {2, 'B', 'A'}, {3, 'A', ' '},
};

domain_loc segment(brookn s, brookn e, int type = SEG_RANGE) {
    domain_loc d;
    d.id = "1abc";
    d.type = {type};
    d.start = {s};
    d.end = {e};
    d.reverse = {0};
    d.length = {0};
    d.nobj = 1;
    return d;
}

TEST(MapBoundaries, FirstEqualEntryOrReportOncePerSegment) {
    struct Case {
        const char* what;
        domain_loc d;
        brookn start, end;  // after mapping
        const char* out;
    };
    std::vector<Case> cases = {
        {"plain range", segment({1, 'A', ' '}, {3, 'A', ' '}), {0, 'A', ' '}, {2, 'A', ' '}, ""},
        {"first occurrence wins", segment({3, 'A', ' '}, {3, 'A', ' '}), {2, 'A', ' '},
         {2, 'A', ' '}, ""},
        {"across the break", segment({2, 'A', ' '}, {1, 'B', ' '}), {1, 'A', ' '},
         {4, 'B', ' '}, ""},
        {"insertion code", segment({2, 'B', 'A'}, {2, 'B', 'A'}), {6, 'B', 'A'}, {6, 'B', 'A'},
         ""},
        {"wrong insertion code", segment({1, 'B', ' '}, {1, 'B', 'A'}), {4, 'B', ' '},
         {1, 'B', 'A'}, "ERROR not matched\n"},
        {"wrong chain", segment({9, 'A', ' '}, {2, 'C', ' '}), {9, 'A', ' '}, {2, 'C', ' '},
         "ERROR not matched\n"},
        {"whole structure", segment({0, '?', '?'}, {0, '?', '?'}, SEG_ALL), {0, '?', '?'},
         {0, '?', '?'}, "ERROR not matched\n"},
        {"whole chain", segment({0, 'A', '?'}, {0, 'A', '?'}, SEG_CHAIN), {0, 'A', '?'},
         {0, 'A', '?'}, "ERROR not matched\n"},
    };
    for (Case& c : cases) {
        std::vector<domain_loc> domains{c.d};
        test::MemStream out;
        map_boundaries(domains, numbering, out);
        EXPECT_EQ(domains[0].start[0], c.start) << c.what;
        EXPECT_EQ(domains[0].end[0], c.end) << c.what;
        EXPECT_EQ(out.str(), c.out) << c.what;
    }
}

TEST(MapBoundaries, EverySegmentOfEveryDomainInOrder) {
    std::vector<domain_loc> domains{test::make_domain({{1, 1}, {7, 8}, {2, 3}}),
                                    test::make_domain({{3, 2}})};
    test::MemStream out;
    map_boundaries(domains, numbering, out);
    EXPECT_EQ(out.str(), "ERROR not matched\n");
    EXPECT_EQ(domains[0].start[0].n, 0);
    EXPECT_EQ(domains[0].end[0].n, 0);
    EXPECT_EQ(domains[0].start[1].n, 7);  // unmatched: numbers kept
    EXPECT_EQ(domains[0].end[1].n, 8);
    EXPECT_EQ(domains[0].start[2].n, 1);
    EXPECT_EQ(domains[0].end[2].n, 2);
    EXPECT_EQ(domains[1].start[0].n, 2);
    EXPECT_EQ(domains[1].end[0].n, 1);
}

TEST(MapBoundaries, EmptyNumberingMatchesNothing) {
    std::vector<domain_loc> domains{test::make_domain({{1, 2}, {3, 4}})};
    test::MemStream out;
    map_boundaries(domains, {}, out);
    EXPECT_EQ(out.str(), "ERROR not matched\nERROR not matched\n");
}

}  // namespace
}  // namespace voral

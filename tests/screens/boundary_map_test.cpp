/*
 * Checks how segment boundaries are mapped onto positions in a residue numbering. A boundary that
 * equals an entry in number, chain and insertion code has its number replaced by the index of the
 * first such entry. One that equals none keeps its number, and its segment is reported once even
 * if both ends are missing. The mapping rewrites the domains in place, so the tests map fresh
 * copies. Fixed tables cover the single rules, and a random test compares the result with a plain
 * walk written out in the test.
 */
#include "voral/boundary_map.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "screen_domains.h"
#include "test_support.h"

namespace voral {
namespace {

// The code ends at the first '-' or after four characters, whichever comes first: "1ab-x" gives
// "1ab", "1r19A1-2" gives "1r19", and a leading '-' gives an empty code.
TEST(PdbCode, StemCutToFourCharacters) {
    struct Case {
        const char* id;
        const char* want;
    };
    for (const Case c : {Case{"1abc-2", "1abc"}, Case{"1abcA", "1abc"}, Case{"1ab-x", "1ab"}, Case{"1hpv", "1hpv"},
                         Case{"-1abc", ""}, Case{"", ""}, Case{"1r19A1-2", "1r19"}}) {
        EXPECT_EQ(pdb_code(c.id), c.want) << c.id;
    }
}

// A numbering like a DSSP table's: chain A 1-3, a break, chain B 1-2 with 2A after 2,
// and chain A's 3 again at the end.
const std::vector<brookn> numbering = {
    {1, 'A', ' '}, {2, 'A', ' '}, {3, 'A', ' '}, {0, '!', ' '},
    {1, 'B', ' '}, {2, 'B', ' '}, {2, 'B', 'A'}, {3, 'A', ' '},
};

// Builds a domain of one segment. Each parallel vector gets exactly one entry, in step with nobj =
// 1.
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
        // Matching changes the number alone, so chain and insertion code are expected back as they
        // went in.
        brookn start, end;  // after mapping
        const char* out;
    };
    // The break line takes up a position like any residue. In "across the break", 2 A is at index
    // 1, and 1 B comes after the '!' at index 3, so it maps to 4.
    std::vector<Case> cases = {
        {"plain range", segment({1, 'A', ' '}, {3, 'A', ' '}), {0, 'A', ' '}, {2, 'A', ' '}, ""},
        {"first occurrence wins", segment({3, 'A', ' '}, {3, 'A', ' '}), {2, 'A', ' '}, {2, 'A', ' '}, ""},
        {"across the break", segment({2, 'A', ' '}, {1, 'B', ' '}), {1, 'A', ' '}, {4, 'B', ' '}, ""},
        {"insertion code", segment({2, 'B', 'A'}, {2, 'B', 'A'}), {6, 'B', 'A'}, {6, 'B', 'A'}, ""},
        {"wrong insertion code",
         segment({1, 'B', ' '}, {1, 'B', 'A'}),
         {4, 'B', ' '},
         {1, 'B', 'A'},
         "ERROR not matched\n"},
        {"wrong chain", segment({9, 'A', ' '}, {2, 'C', ' '}), {9, 'A', ' '}, {2, 'C', ' '}, "ERROR not matched\n"},
        {"whole structure",
         segment({0, '?', '?'}, {0, '?', '?'}, SEG_ALL),
         {0, '?', '?'},
         {0, '?', '?'},
         "ERROR not matched\n"},
        {"whole chain",
         segment({0, 'A', '?'}, {0, 'A', '?'}, SEG_CHAIN),
         {0, 'A', '?'},
         {0, 'A', '?'},
         "ERROR not matched\n"},
    };
    for (Case& c : cases) {
        std::vector<domain_loc> domains{c.d};
        test::MemStream out;
        map_boundaries(domains, numbering, out);
        EXPECT_EQ(domains[0].start[0], c.start) << c.what;
        EXPECT_EQ(domains[0].end[0], c.end) << c.what;
        EXPECT_EQ(out.str(), c.out) << c.what;

        // Among many boundaries, which are looked up through an index rather than one
        // scan each, the segment maps the same.
        std::vector<domain_loc> many(40, segment({1, 'A', ' '}, {2, 'B', 'A'}));
        // The case goes in front of 40 filler segments, which then sit at 1 to 40. Both filler
        // boundaries are in the numbering, at 0 and 6, so any report in many_out comes from the
        // case itself.
        many.insert(many.begin(), c.d);
        test::MemStream many_out;
        map_boundaries(many, numbering, many_out);
        EXPECT_EQ(many[0].start[0], c.start) << c.what << ", among many";
        EXPECT_EQ(many[0].end[0], c.end) << c.what << ", among many";
        EXPECT_EQ(many_out.str(), c.out) << c.what << ", among many";
        // The last filler shows that the mapping reaches the end of the list even when the first
        // segment is unmatched.
        EXPECT_EQ(many[40].start[0], (brookn{0, 'A', ' '}));
        EXPECT_EQ(many[40].end[0], (brookn{6, 'B', 'A'}));
    }
}

// Only 7-8 is absent from chain A. It lies between two segments that match, so a mapping that
// stopped at the first failure would leave 2-3 and the second domain unmapped. The segment 3-2
// maps to 2-1, as a start after its end is no obstacle.
TEST(MapBoundaries, EverySegmentOfEveryDomainInOrder) {
    std::vector<domain_loc> domains{test::make_domain({{1, 1}, {7, 8}, {2, 3}}), test::make_domain({{3, 2}})};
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

// With nothing to match, each of the two segments gives its own report, one per segment and not
// one per boundary.
TEST(MapBoundaries, EmptyNumberingMatchesNothing) {
    std::vector<domain_loc> domains{test::make_domain({{1, 2}, {3, 4}})};
    test::MemStream out;
    map_boundaries(domains, {}, out);
    EXPECT_EQ(out.str(), "ERROR not matched\nERROR not matched\n");
}

// The indexed mapping gives what the walk of the rule gives (each boundary at the
// first equal entry, one report per segment with a boundary missing), on random
// numberings full of repeated residue numbers.
TEST(MapBoundaries, IndexAgreesWithTheWalkOverTheNumbering) {
    // The fixed seed repeats the same draws from run to run, so a round number in a failure
    // message can be found again.
    std::mt19937 random(151226);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto residue = [&] {
        // There are 15 numbers, 3 chains and 2 insertion codes, so 90 distinct residues.
        // Numberings of up to 30 entries thus hold some boundaries, miss others and repeat
        // entries.
        return brookn{pick(-2, 12), static_cast<unsigned char>("AB!"[pick(0, 2)]),
                      static_cast<unsigned char>(" A"[pick(0, 1)])};
    };
    for (int round = 0; round < 2000; ++round) {
        // The length may be 0, so empty numberings are among the rounds too.
        std::vector<brookn> bn(static_cast<std::size_t>(pick(0, 30)));
        for (brookn& b : bn) b = residue();
        std::vector<domain_loc> domains;
        for (int j = pick(1, 4); j > 0; --j) {
            domain_loc d = segment(residue(), residue());
            d.start.push_back(residue());
            d.end.push_back(d.start.back());  // a one-residue segment
            d.type.push_back(SEG_RANGE);
            d.nobj = 2;
            domains.push_back(std::move(d));
        }
        std::vector<domain_loc> walked = domains;
        std::string walk_out;
        std::vector<segment_ref> walk_unmatched;
        for (std::size_t j = 0; j < walked.size(); ++j) {
            for (int k = 0; k < walked[j].nobj; ++k) {
                const brookn s = walked[j].start[k], e = walked[j].end[k];
                bool sf = false, ef = false;
                // Each flag freezes its boundary at the first equal entry, and the walk stops once
                // both are set. A boundary that is found stays mapped even if the other end is
                // missing.
                for (std::size_t l = 0; l < bn.size() && !(sf && ef); ++l) {
                    if (!sf && s == bn[l]) walked[j].start[k].n = static_cast<int>(l), sf = true;
                    if (!ef && e == bn[l]) walked[j].end[k].n = static_cast<int>(l), ef = true;
                }
                if (!(sf && ef)) {
                    walk_out += "ERROR not matched\n";
                    walk_unmatched.push_back({static_cast<int>(j), k});
                }
            }
        }
        std::vector<domain_loc> quiet = domains;  // mapped without a report, the same
        test::MemStream out;
        // The returned list names the unmatched segments by domain and segment index, in the order
        // of the walk, so the order is compared as well as the contents.
        EXPECT_EQ(map_boundaries(domains, bn, out), walk_unmatched) << "round " << round;
        EXPECT_EQ(out.str(), walk_out) << "round " << round;
        EXPECT_EQ(map_boundaries(quiet, bn), walk_unmatched) << "round " << round;
        for (std::size_t j = 0; j < domains.size(); ++j) {
            EXPECT_EQ(domains[j].start, walked[j].start) << "round " << round;
            EXPECT_EQ(domains[j].end, walked[j].end) << "round " << round;
            EXPECT_EQ(quiet[j].start, walked[j].start) << "round " << round;
            EXPECT_EQ(quiet[j].end, walked[j].end) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace voral

// Sequential numbering: the same verdicts as a numbering file that numbers the chain
// 1..N, without reading or building one; and the residues it cannot place.

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "sequential_numbering.h"
#include "test_support.h"
#include "voral/chopping.h"
#include "voral/screen_chopping.h"

namespace voral::batch {
namespace {

// Runs the same chopping text through sequential numbering and through a built numbering of 1 to
// nres, and requires equal rows. Each text is parsed here first, so a refusal seen later comes
// from the numbering step and not from the parser. The random texts come from a generator with a
// fixed seed, which makes a failing case repeatable. The remaining tests take residues that have
// no place in 1 to N, first in the plan alone and then in a whole row.
chopping_chain chain_of(const std::string& id, const std::string& text, std::optional<int> nres) {
    chopping_parse p = parse_chopping(text, id);
    EXPECT_EQ(p.error, "") << text;
    chopping_chain c;
    c.id = id;
    c.nres = nres;
    c.domains = std::move(p.domains);
    return c;
}

// The numbering file of a chain numbered 1..n: in chain ' ', or with a letter that the
// table's ranges without a chain stand for.
dssp_numbering numbered_file(int n, unsigned char chain) {
    dssp_numbering f;
    f.path = "one-to-n.dssp";
    for (int i = 1; i <= n; ++i) f.numbering.push_back({i, chain, ' '});
    return f;
}

// A random non-overlapping chopping of nres residues, segments in shuffled order.
std::string random_chopping(std::mt19937& rng, int nres) {
    std::uniform_int_distribution<int> domains(1, 5), segments(1, 4);
    const int ndom = domains(rng);
    std::vector<int> labels;
    // Each label stands for one segment of its domain, so each domain has at least one. Shuffling
    // them lets the segments of one domain lie between those of another.
    for (int d = 0; d < ndom; ++d)
        for (int k = segments(rng); k > 0; --k) labels.push_back(d);
    std::shuffle(labels.begin(), labels.end(), rng);
    std::vector<std::string> of(static_cast<std::size_t>(ndom));
    // nres must be at least the number of labels, at most 20, or piece is 0 and all segments start
    // at 1. The remainder of the division stays unassigned at the chain's end.
    const int piece = nres / static_cast<int>(labels.size());
    for (std::size_t p = 0; p < labels.size(); ++p) {
        // Up to two residues are cut from the end of a piece, which leaves gaps: with nres 100 and
        // 4 labels, piece 1 starts at 26 and ends at 48, 49 or 50.
        const int lo = 1 + static_cast<int>(p) * piece, hi = lo + piece - 1 - static_cast<int>(rng() % 3);
        std::string& s = of[static_cast<std::size_t>(labels[p])];
        // With pieces under 3 residues the cut can put hi before lo; max then gives a segment of
        // one residue.
        s += (s.empty() ? "" : "_") + std::to_string(lo) + "-" + std::to_string(std::max(lo, hi));
    }
    std::string out;
    for (const std::string& s : of) out += (out.empty() ? "" : ",") + s;
    return out;
}

TEST(SequentialNumbering, GivesTheVerdictsOfAFileNumberingOneToN) {
    std::mt19937 rng(7);
    screen_options sequential;
    sequential.numbering.kind = numbering_kind::sequential;
    const screen_options from_file;
    int fails = 0;
    for (int i = 0; i < 2000; ++i) {
        const int nres = 60 + static_cast<int>(rng() % 600);
        const std::string text = random_chopping(rng, nres);
        const screen_row a = screen_chopping(chain_of("c", text, nres), dssp_numbering{}, sequential);
        const screen_row b =
            screen_chopping(chain_of("c", text, nres), numbered_file(nres, i % 2 ? ' ' : 'A'), from_file);
        ASSERT_EQ(std::tie(a.kesto, a.mirel, a.reason, a.insertion, a.insertion_size, a.host, a.host_size, a.ratio,
                           a.segments),
                  std::tie(b.kesto, b.mirel, b.reason, b.insertion, b.insertion_size, b.host, b.host_size, b.ratio,
                           b.segments))
            << text;
        fails += a.kesto == verdict::fail || a.mirel == verdict::fail;
    }
    EXPECT_GT(fails, 100);  // the comparison covered failing verdicts, not only passes
}

TEST(SequentialNumbering, RefusesResiduesItCannotPlace) {
    struct Case {
        const char* chopping;
        std::optional<int> nres;
        const char* reason;
        int bound = 100000;
    };
    for (const Case& c : {
             Case{"0-50", 100, "residue 0 of c_01 is below 1: sequential numbering starts at 1"},
             Case{"-9--3", std::nullopt, "residue -9 of c_01 is below 1: sequential numbering starts at 1"},
             Case{"5A-50", 100, "residue 5A of c_01 has an insertion code: sequential numbering has none"},
             Case{"1-50,51-101", 100, "residue 101 of c_02 is past the chain's 100 residues"},
             Case{"A:1-50,B:51-90", std::nullopt, "c_02 holds chains A and B: sequential numbering is of one chain"},
             // Past the bound on a chain's residues, by its count or by a residue named.
             Case{"1-50", 2147483647,
                  "the chain's 2147483647 residues are more than sequential numbering takes (at most 100000)"},
             Case{"1-50,60-2000000000", std::nullopt,
                  "residue 2000000000 of c_02 is past the 100000 residues that sequential numbering takes at most"},
             Case{"1-50", 1001, "the chain's 1001 residues are more than sequential numbering takes (at most 1000)",
                  1000},
             Case{"1-50,60-1001", std::nullopt,
                  "residue 1001 of c_02 is past the 1000 residues that sequential numbering takes at most", 1000},
         }) {
        const sequential_plan plan = plan_sequential(chain_of("c", c.chopping, c.nres).domains, c.nres, c.bound);
        EXPECT_EQ(plan.error, c.reason) << c.chopping;
    }
    const sequential_plan fits = plan_sequential(chain_of("c", "A:3-7,A:9-12", std::nullopt).domains, std::nullopt, 12);
    EXPECT_EQ(fits.error, "");
    EXPECT_EQ(fits.chain, 'A');
    EXPECT_EQ(fits.count, 12);  // without nres, up to the highest residue named
    EXPECT_EQ(plan_sequential(chain_of("c", "1-50", 1000).domains, 1000, 1000).error, "");  // the bound is taken
}

TEST(SequentialNumbering, AnERRORRowNamesTheResidue) {
    screen_options o;
    o.numbering.kind = numbering_kind::sequential;
    const screen_row r = screen_chopping(chain_of("AF-X-F1-model_v4", "1-50,60-120", 100), dssp_numbering{}, o);
    EXPECT_EQ(std::tie(r.input, r.code, r.kesto, r.mirel),
              std::make_tuple("AF-X-F1-model_v4", "AF-X-F1-model_v4", verdict::error, verdict::error));
    EXPECT_EQ(r.reason, "residue 120 of AF-X-F1-model_v4_02 is past the chain's 100 residues");
}

// A chain past the bound is an ERROR row with its id whether or not its map is kept: the
// verdicts of a table do not change when a report is asked for.
TEST(SequentialNumbering, ChainsPastTheBoundAreTheSameERRORRowWithOrWithoutAMap) {
    screen_options o;
    o.numbering.kind = numbering_kind::sequential;
    struct Case {
        const char* chopping;
        std::optional<int> nres;
    };
    for (const Case& c : {Case{"1-50,60-90", 2147483647}, Case{"1-50,60-2000000000", std::nullopt},
                          Case{"1-50,60-100001", std::nullopt}, Case{"1-50,60-90", 100001}}) {
        o.output.keep_map = false;
        const screen_row bare = screen_chopping(chain_of("1abcA", c.chopping, c.nres), dssp_numbering{}, o);
        o.output.keep_map = true;
        const screen_row mapped = screen_chopping(chain_of("1abcA", c.chopping, c.nres), dssp_numbering{}, o);
        EXPECT_EQ(std::tie(bare.input, bare.code, bare.kesto, bare.mirel),
                  std::make_tuple("1abcA", "1abcA", verdict::error, verdict::error))
            << c.chopping;
        EXPECT_EQ(std::tie(mapped.input, mapped.code, mapped.kesto, mapped.mirel, mapped.reason),
                  std::tie(bare.input, bare.code, bare.kesto, bare.mirel, bare.reason))
            << c.chopping;
        EXPECT_EQ(mapped.map, nullptr);
    }
    // At the bound, a chain is screened and mapped.
    const screen_row at_bound = screen_chopping(chain_of("1abcA", "1-50,60-90", 100000), dssp_numbering{}, o);
    EXPECT_EQ(std::pair(at_bound.kesto, at_bound.mirel), std::pair(verdict::pass, verdict::pass));
    ASSERT_NE(at_bound.map, nullptr);
    EXPECT_EQ(numbering_of(*at_bound.map).size(), 100000u);
}

TEST(ScreenChopping, AChainThatRunsOutOfMemoryKeepsItsId) {
    const numbering_lookup exhausted = [](const std::string&) -> const dssp_numbering& { throw std::bad_alloc(); };
    const screen_row r = screen_chopping(chain_of("1abcA", "1-50", 100), exhausted, screen_options{});
    EXPECT_EQ(std::tie(r.input, r.code, r.kesto, r.mirel, r.reason),
              std::make_tuple("1abcA", "1abcA", verdict::error, verdict::error, "out of memory"));
}

}  // namespace
}  // namespace voral::batch

/*
 * Checks the joining of abutting segments into runs, and the search that uses those runs to find a
 * domain inserted in a gap of another and too small beside it. Joining comes first, because a gap
 * exists only between the joined runs of a host. It rewrites the domain in place, so tests that
 * call two implementations give each its own copy. Tables pin down single rules, and random rounds
 * compare the library with slower versions written out here pair by pair.
 */
#include "voral/small_insertion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "screen_domains.h"
#include "test_support.h"

namespace voral {
namespace {

using test::make_domain;
using Runs = std::vector<std::pair<int, int>>;

// Reads the first nobj entries and not the whole vectors, since a join can lower nobj and leave
// old entries behind it.
Runs runs_of(const domain_loc& d) {
    Runs r;
    for (int k = 0; k < d.nobj; ++k) r.emplace_back(d.start[k].n, d.end[k].n);
    return r;
}

// The plain differences INT_MAX - (-1) and INT_MIN - 1 do not fit in an int. The expected result
// is held at the nearest limit, which keeps its sign right.
TEST(VzaCmpInt, IsTheDifferenceAndKeepsOrderAtTheExtremes) {
    struct Case {
        int a, b, want;
    };
    for (const Case c :
         {Case{5, 3, 2}, Case{3, 5, -2}, Case{7, 7, 0}, Case{INT_MAX, -1, INT_MAX}, Case{INT_MIN, 1, INT_MIN}}) {
        EXPECT_EQ(vza_cmp_int(&c.a, &c.b), c.want) << c.a << " - " << c.b;
    }
    // A difference that wrapped around would change sign and put the extremes at the wrong ends of
    // the sorted list.
    std::vector<int> v{INT_MAX, 3, INT_MIN, -2, 0};
    std::qsort(v.data(), v.size(), sizeof(int), vza_cmp_int);
    EXPECT_EQ(v, (std::vector<int>{INT_MIN, -2, 0, 3, INT_MAX}));
}

TEST(JoinRuns, JoinsAbuttingSegmentsAndReportsLeftovers) {
    struct Case {
        const char* what;
        domain_loc d;
        Runs want;
        std::string out;
    };
    // Segments abut when one ends just before the next starts, so 0-9 and 10-19 become 0-19. The
    // segment 5-4 follows itself, since 4 + 1 = 5, so it has no free end, starts no run and is
    // left over.
    std::vector<Case> cases = {
        {"one segment", make_domain({{0, 49}}), {{0, 49}}, ""},
        {"two abutting", make_domain({{0, 9}, {10, 19}}), {{0, 19}}, ""},
        {"abutting, listed backwards", make_domain({{10, 19}, {0, 9}}), {{0, 19}}, ""},
        {"grown at both ends over passes", make_domain({{20, 29}, {10, 19}, {30, 39}, {0, 9}}), {{0, 39}}, ""},
        {"two runs", make_domain({{0, 49}, {80, 129}}), {{0, 49}, {80, 129}}, ""},
        // Starts and ends are sorted separately.
        {"runs listed backwards", make_domain({{80, 129}, {0, 49}}), {{0, 49}, {80, 129}}, ""},
        {"two copies stay two runs", make_domain({{0, 9}, {0, 9}}), {{0, 9}, {0, 9}}, ""},
        {"overlap left over", make_domain({{0, 9}, {10, 19}, {10, 29}}), {{0, 19}}, "error not assinged"},
        {"segment that follows itself", make_domain({{5, 4}}), {}, "error not assinged"},
        {"no segment", make_domain({}), {}, ""},
    };
    for (Case& c : cases) {
        // The join without a stream gets its own copy, as the call below needs the unjoined
        // segments. No case here leaves more than one segment over, so the expected return value
        // is 0 or 1.
        domain_loc quiet = c.d;
        EXPECT_EQ(join_runs(quiet), c.out.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(runs_of(quiet), c.want) << c.what;
        test::MemStream out;
        join_runs(c.d, out);
        EXPECT_EQ(runs_of(c.d), c.want) << c.what;
        EXPECT_EQ(out.str(), c.out) << c.what;
    }
}

// Run k covers 20k to 20k + 9, and the ten empty positions after it keep it apart from the next.
// The last run, k = 79, is therefore 1580-1589.
TEST(JoinRuns, HandlesMoreSegmentsAndRunsThanAnyFixedLimit) {
    domain_loc d;
    for (int k = 0; k < 80; ++k) {  // 80 runs of two abutting segments each
        d.start.push_back({20 * k, 'A', ' '});
        d.end.push_back({20 * k + 4, 'A', ' '});
        d.start.push_back({20 * k + 5, 'A', ' '});
        d.end.push_back({20 * k + 9, 'A', ' '});
    }
    d.nobj = static_cast<int>(d.start.size());
    test::MemStream out;
    join_runs(d, out);
    ASSERT_EQ(d.nobj, 80);
    EXPECT_EQ(d.start[79].n, 1580);
    EXPECT_EQ(d.end[79].n, 1589);
    EXPECT_EQ(out.str(), "");
}

// join_runs as it was first written, pair by pair over the segments: free ends counted
// against every segment, and each run grown by sweeps over all segments until a sweep
// takes none. The indexed join must give the same runs and the same reports.
void join_runs_pairwise(domain_loc& d, std::FILE* out) {
    // The sum is taken in long long, so an end of INT_MAX does not overflow.
    const auto follows = [](int end, int start) { return static_cast<long long>(end) + 1 == start; };
    int n_conn = 0;
    for (int k = 0; k < d.nobj; ++k) {
        bool start_joined = false;
        bool end_joined = false;
        // The scan includes l == k, which is how a segment can count as following itself.
        for (int l = 0; l < d.nobj; ++l) {
            if (follows(d.end[l].n, d.start[k].n)) start_joined = true;
            if (follows(d.end[k].n, d.start[l].n)) end_joined = true;
        }
        n_conn += !start_joined + !end_joined;
    }
    // A run has two free ends, so half their number is the number of runs, rounded down. For 0-9,
    // 10-19 and 10-29 the free ends are start 0, end 19 and end 29: three, hence one run. It grows
    // to 0-19, and 10-29 is left over.
    const int n_seg = n_conn / 2;
    std::vector<int> assigned(d.nobj, 0), r1(n_seg), r2(n_seg);
    int n_found = 0;
    for (int n_to_find = 0; n_to_find < n_seg;) {
        // The two counters are equal when the current run has no segment yet. The first unassigned
        // segment in list order then seeds it.
        if (n_found == n_to_find) {
            int k = 0;
            while (assigned[k]) ++k;
            assigned[k] = 1;
            r1[n_found] = d.start[k].n;
            r2[n_found] = d.end[k].n;
            ++n_found;
        }
        bool more = false;
        // The run's ends move during the sweep, so a later segment may attach to one just taken,
        // while an earlier one waits for the next sweep. A segment that fits both ends is taken at
        // the far end, as that test comes first. List order therefore decides between rivals.
        for (int k = 0; k < d.nobj; ++k) {
            if (assigned[k]) continue;
            if (follows(r2[n_to_find], d.start[k].n)) {
                assigned[k] = 1;
                more = true;
                r2[n_to_find] = d.end[k].n;
            } else if (follows(d.end[k].n, r1[n_to_find])) {
                assigned[k] = 1;
                more = true;
                r1[n_to_find] = d.start[k].n;
            }
        }
        // A run is finished only after a sweep that takes nothing, as each segment taken may let
        // in one that was passed over.
        if (!more) ++n_to_find;
    }
    for (int k = 0; k < d.nobj; ++k)
        if (!assigned[k]) std::fputs("error not assinged", out);
    // Starts and ends are sorted apart: runs found as 80-129 and 0-49 give starts 0, 80 and ends
    // 49, 129. With no runs the vectors are empty and data() may be null, so qsort is not called.
    if (n_seg > 0) {
        std::qsort(r1.data(), n_seg, sizeof(int), vza_cmp_int);
        std::qsort(r2.data(), n_seg, sizeof(int), vza_cmp_int);
    }
    d.nobj = n_seg;
    // A segment has at most two free ends, so there are never more runs than segments and the
    // entries exist. Only the numbers are replaced, and the vectors keep their old length.
    for (int k = 0; k < n_seg; ++k) {
        d.start[k].n = r1[k];
        d.end[k].n = r2[k];
    }
}

// Random domains crowded into few positions, so that segments abut in chains listed in
// any order, repeat, overlap, share a start or an end, and run backwards (end before
// start, even following themselves), which is where the order of the sweeps shows.
TEST(JoinRuns, IndexedJoinAgreesWithThePairwiseSweeps) {
    std::mt19937 random(20270104);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int leftovers = 0;
    int joined = 0;
    for (int round = 0; round < 20000; ++round) {
        domain_loc d = make_domain({});
        const int span = pick(2, 60);
        for (int k = pick(0, 40); k > 0; --k) {
            const int s = pick(0, span);
            // About one segment in five ends 0 to 3 positions before its start. An end at s - 1
            // makes the segment follow itself.
            const int e = pick(0, 4) == 0 ? s - pick(0, 3) : s + pick(0, 5);
            d.start.push_back({s, 'A', ' '});
            d.end.push_back({e, 'A', ' '});
            ++d.nobj;
        }
        // Copied before the join, which overwrites the numbers in d.
        domain_loc want = d;
        test::MemStream got_out, want_out;
        join_runs(d, got_out);
        join_runs_pairwise(want, want_out);
        ASSERT_EQ(runs_of(d), runs_of(want)) << "round " << round;
        ASSERT_EQ(got_out.str(), want_out.str()) << "round " << round;
        leftovers += !want_out.str().empty();
        // The pairwise join leaves the vectors at their original length, so a smaller nobj means
        // that segments were joined or dropped in this round.
        joined += want.nobj < static_cast<int>(want.start.size());
    }
    // The rounds do reach both the leftovers and the joins.
    EXPECT_GT(leftovers, 2000);
    EXPECT_GT(joined, 10000);
}

TEST(JoinRuns, JoinsEightyThousandSegments) {
    // Every other position, listed backwards: 40,000 runs of two segments in a chain
    // whose abutting halves are far apart in the list.
    domain_loc d;
    // Run k is made of positions 3k and 3k + 1, and the empty 3k + 2 keeps it from the next run.
    // Comparing every pair of the 80,000 segments would take 6.4 billion steps, so the size also
    // shows up a join that works pair by pair.
    const int n = 40000;
    for (int k = n - 1; k >= 0; --k) {
        d.start.push_back({3 * k, 'A', ' '});
        d.end.push_back({3 * k, 'A', ' '});
    }
    for (int k = 0; k < n; ++k) {
        d.start.push_back({3 * k + 1, 'A', ' '});
        d.end.push_back({3 * k + 1, 'A', ' '});
    }
    d.nobj = 2 * n;
    test::MemStream out;
    join_runs(d, out);
    ASSERT_EQ(d.nobj, n);
    EXPECT_EQ(d.start[n - 1].n, 3 * (n - 1));
    EXPECT_EQ(d.end[n - 1].n, 3 * (n - 1) + 1);
    EXPECT_EQ(out.str(), "");
}

TEST(InsertionTooSmall, ComparesTheSinglePrecisionRatioWithTheDouble) {
    // Here size is the host's total and len the insertion's length. 16/10 and 8/5 are the same
    // quotient and round to the same float, so both must fall on the failing side.
    struct Case {
        long long size, len;
        bool_t want;
    };
    for (const Case c : {Case{100, 30, TRUE}, Case{90, 40, TRUE}, Case{70, 60, FALSE},
                         // 16/10 in single precision lies just above the double 1.6.
                         Case{16, 10, TRUE}, Case{8, 5, TRUE}, Case{3, 2, FALSE},
                         // No length to compare with: never a failure.
                         Case{100, 0, FALSE}, Case{100, -9, FALSE}}) {
        EXPECT_EQ(insertion_too_small(c.size, c.len), c.want) << c.size << "/" << c.len;
    }
}

TEST(SmallInsertionTest, Verdicts) {
    struct Case {
        const char* what;
        std::vector<domain_loc> domains;
        bool_t want;
    };
    // The host has 50 + 50 = 100 residues and a gap at 50-79. An insertion filling it has 30, so
    // the ratio is 100/30 = 3.33.
    const domain_loc host = make_domain({{0, 49}, {80, 129}});
    // In "only the run at the gap's start is tested", the host has 20 residues and 10-24 has 15, a
    // ratio of 1.33 that passes. The run 25-29 would give 4, but it does not start the gap. The
    // inverted 50-40 has length 40 - 50 + 1 = -9, which is never a failure.
    std::vector<Case> cases = {
        {"ratio 3.33", {host, make_domain({{50, 79}})}, TRUE},
        {"ratio 2.25", {make_domain({{0, 49}, {90, 129}}), make_domain({{50, 89}})}, TRUE},
        {"ratio 1.17", {make_domain({{0, 49}, {110, 129}}), make_domain({{50, 109}})}, FALSE},
        {"exact 8/5", {make_domain({{0, 7}, {18, 25}}), make_domain({{8, 17}})}, TRUE},
        {"ratio 1.5", {make_domain({{0, 0}, {3, 4}}), make_domain({{1, 2}})}, FALSE},
        {"insertion listed first", {make_domain({{50, 79}}), host}, TRUE},
        {"abutting host is one run", {make_domain({{0, 9}, {10, 19}}), make_domain({{20, 21}})}, FALSE},
        {"discontinuous insertion", {host, make_domain({{50, 51}, {60, 61}})}, FALSE},
        {"insertion need not fill the gap", {host, make_domain({{50, 69}}), make_domain({{70, 79}})}, TRUE},
        {"only the run at the gap's start is tested",
         {make_domain({{0, 9}, {30, 39}}), make_domain({{10, 24}}), make_domain({{25, 29}})},
         FALSE},
        {"a discontinuous domain hit first ends the search",
         {host, make_domain({{50, 59}, {200, 210}}), make_domain({{50, 79}})},
         FALSE},
        {"nothing starts the gap", {host, make_domain({{51, 79}})}, FALSE},
        {"no domain", {}, FALSE},
        {"inverted insertion", {host, make_domain({{50, 40}})}, FALSE},
    };
    // No case in the table leaves a segment over, so nothing may be printed, whatever the verdict.
    for (Case& c : cases) {
        test::MemStream out;
        EXPECT_EQ(small_insertion_test(c.domains, out), c.want) << c.what;
        EXPECT_EQ(out.str(), "") << c.what;
    }
}

// Run k covers 20k to 20k + 9, so the 61st, k = 60, ends at 1209 and its gap starts at 1210. The
// host's 700 residues against an insertion of 10 give a ratio of 70.
TEST(SmallInsertionTest, FindsAnInsertionInAGapPastTheSixtiethRun) {
    domain_loc big;
    for (int k = 0; k < 70; ++k) {
        big.start.push_back({20 * k, 'A', ' '});
        big.end.push_back({20 * k + 9, 'A', ' '});
    }
    big.nobj = 70;
    std::vector<domain_loc> domains{big, make_domain({{1210, 1219}})};
    test::MemStream out;
    EXPECT_EQ(small_insertion_test(domains, out), TRUE);
}

// The domains join to 0-19 and 40-59, each leaving one segment over. With one run each, neither
// has a gap, so the verdict is FALSE despite the reports. These carry no newline and so run
// together.
TEST(SmallInsertionTest, ReportsLeftoversOfEveryDomainRunTogether) {
    std::vector<domain_loc> domains{make_domain({{0, 9}, {10, 19}, {10, 29}}),
                                    make_domain({{40, 49}, {50, 59}, {50, 69}})};
    test::MemStream out;
    EXPECT_EQ(small_insertion_test(domains, out), FALSE);
    EXPECT_EQ(out.str(),
              "error not assinged"
              "error not assinged");
}

// The search as the rule states it, pair by pair: hosts in file order, each gap in
// order, and for each gap the first run of any domain, in file order, that starts it.
bool_t search_by_the_rule(std::vector<domain_loc> domain, insertion_finding& found) {
    test::MemStream sink;
    for (domain_loc& d : domain) join_runs(d, sink);
    bool_t fail = FALSE;
    for (std::size_t h = 0; h < domain.size(); ++h) {
        const domain_loc& host = domain[h];
        for (int k = 0; host.nobj >= 2 && k + 1 < host.nobj; ++k) {
            // The first position after run k, where an insertion must start. It is widened first
            // so that an end of INT_MAX does not overflow.
            const long long res1 = static_cast<long long>(host.end[k].n) + 1;
            int hit = -1;
            for (std::size_t l = 0; l < domain.size() && hit < 0; ++l)
                for (int m = 0; m < domain[l].nobj && hit < 0; ++m)
                    if (domain[l].start[m].n == res1) hit = static_cast<int>(l);
            // The first run found settles this gap. If its domain has several runs, the gap is
            // given up and no later domain is tried.
            if (hit < 0 || domain[hit].nobj != 1) continue;
            long long size = 0;
            // The size sums all the host's runs, not only the two beside the gap.
            for (int m = 0; m < host.nobj; ++m) size += host.end[m].n - host.start[m].n + 1;
            const long long len = domain[hit].end[0].n - domain[hit].start[0].n + 1;
            if (!insertion_too_small(size, len)) continue;
            // Only the first failing gap is recorded, and later ones leave it alone. The ratio is
            // just a placeholder 0, so the random test does not compare it with this one.
            if (!fail) found = {hit, static_cast<int>(h), len, size, 0.0f};
            fail = TRUE;
        }
    }
    return fail;
}

// The indexed search gives what the pairwise one gives, finding included, on random
// assignments dense enough that gaps are often started by several runs at once.
TEST(SmallInsertionTest, IndexedSearchAgreesWithThePairwiseRule) {
    std::mt19937 random(20261215);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int failing = 0;
    int dropping = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<domain_loc> domain;
        for (int j = pick(1, 12); j > 0; --j) {
            domain_loc d = make_domain({});
            for (int k = pick(1, 4); k > 0; --k) {
                // Up to 12 domains of up to 4 segments crowd into starts 0 to 40, which makes
                // shared starts and leftovers common.
                const int s = pick(0, 40);
                d.type.push_back(SEG_RANGE);
                d.start.push_back({s, 'A', ' '});
                d.end.push_back({s + pick(0, 6), 'A', ' '});
                d.reverse.push_back(0);
                d.length.push_back(0);
                ++d.nobj;
            }
            domain.push_back(std::move(d));
        }
        insertion_finding want, got, largest;
        const bool_t expected = search_by_the_rule(domain, want);
        // Each search gets unjoined segments of its own, so neither can see what the other does to
        // its input.
        std::vector<domain_loc> quiet = domain;
        const small_insertion_result found = find_small_insertion(quiet);
        test::MemStream sink;
        ASSERT_EQ(small_insertion_test(domain, sink, &got, &largest), expected) << "round " << round;
        // The entry point prints what the core found: a report per segment dropped.
        ASSERT_EQ(found.fail, expected == TRUE) << "round " << round;
        std::string reports;
        for (int k = 0; k < found.dropped; ++k) reports += "error not assinged";
        ASSERT_EQ(sink.str(), reports) << "round " << round;
        dropping += found.dropped > 0;
        // Compared before the passing rounds are skipped, so the largest finding must agree
        // between the two calls whether or not the test fails.
        EXPECT_EQ(std::tie(found.largest.insertion, found.largest.host, found.largest.ratio),
                  std::tie(largest.insertion, largest.host, largest.ratio))
            << "round " << round;
        // Without a failure the pairwise search never fills want, so the first findings are
        // compared only in failing rounds.
        if (!expected) continue;
        EXPECT_EQ(std::tie(found.first.insertion, found.first.host, found.first.ratio),
                  std::tie(got.insertion, got.host, got.ratio))
            << "round " << round;
        ++failing;
        EXPECT_EQ(got.insertion, want.insertion) << "round " << round;
        EXPECT_EQ(got.host, want.host) << "round " << round;
        EXPECT_EQ(got.insertion_size, want.insertion_size) << "round " << round;
        EXPECT_EQ(got.host_size, want.host_size) << "round " << round;
    }
    EXPECT_GT(failing, 300);  // the rounds do exercise findings, not only passes
    EXPECT_GT(dropping, 30);  // and segments dropped
}

}  // namespace
}  // namespace voral

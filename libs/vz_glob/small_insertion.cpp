#include "voral/small_insertion.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <utility>

namespace voral {

int vza_cmp_int(const void* a, const void* b) {
    // The difference, held to int's range so that far-apart values (unmapped residue
    // numbers) keep their order instead of overflowing.
    const long long d = static_cast<long long>(*static_cast<const int*>(a)) -
                        *static_cast<const int*>(b);
    if (d > INT_MAX) return INT_MAX;
    if (d < INT_MIN) return INT_MIN;
    return static_cast<int>(d);
}

namespace {

// Free segment ends: starts that follow no segment's end, plus ends that no segment
// follows (the segment itself included in both searches). Sorted boundaries keep it n
// log n for domains of many segments.
int count_free_ends(const domain_loc& d) {
    const auto n = static_cast<std::size_t>(d.nobj);
    std::vector<long long> after_ends(n);  // one past each end
    std::vector<long long> starts(n);
    for (std::size_t k = 0; k < n; ++k) {
        after_ends[k] = static_cast<long long>(d.end[k].n) + 1;
        starts[k] = d.start[k].n;
    }
    std::sort(after_ends.begin(), after_ends.end());
    std::sort(starts.begin(), starts.end());
    int n_conn = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (!std::binary_search(after_ends.begin(), after_ends.end(), static_cast<long long>(d.start[k].n))) ++n_conn;
        if (!std::binary_search(starts.begin(), starts.end(), static_cast<long long>(d.end[k].n) + 1)) ++n_conn;
    }
    return n_conn;
}

// The segments not yet in a run, found by a boundary and in segment order: the first
// at or after a segment index that starts at a position, or ends just before one.
class free_segments {
public:
    explicit free_segments(const domain_loc& d) : d_(d) {
        for (int k = 0; k < d.nobj; ++k) {
            by_start_.emplace(d.start[k].n, k);
            by_after_end_.emplace(static_cast<long long>(d.end[k].n) + 1, k);
        }
    }
    // The first free segment from index `from` on that starts at position, or -1.
    int starting_at(long long position, int from) const { return first(by_start_, position, from); }
    // The first free segment from index `from` on whose end is just before position, or -1.
    int ending_before(long long position, int from) const { return first(by_after_end_, position, from); }
    void take(int k) {
        by_start_.erase({d_.start[k].n, k});
        by_after_end_.erase({static_cast<long long>(d_.end[k].n) + 1, k});
    }

private:
    using keyed = std::set<std::pair<long long, int>>;
    static int first(const keyed& set, long long position, int from) {
        const auto it = set.lower_bound({position, from});
        return it != set.end() && it->first == position ? it->second : -1;
    }
    const domain_loc& d_;
    keyed by_start_;
    keyed by_after_end_;
};

}  // namespace

int join_runs(domain_loc& d) {
    // The working arrays are sized to the domain: any number of segments and runs.
    const int n_seg = count_free_ends(d) / 2;
    std::vector<int> assigned(d.nobj, 0);
    std::vector<int> r1(n_seg);
    std::vector<int> r2(n_seg);
    free_segments free(d);
    int lowest_free = 0;  // every segment before it is in a run
    int n_found = 0;
    // A run grows in sweeps over the segments in order: each takes every free segment
    // that starts just after the run's end or ends just before its start, as met, and
    // the run is closed after a sweep that took none. A sweep here jumps from one taken
    // segment to the next, found by its boundary, instead of visiting every segment.
    for (int n_to_find = 0; n_to_find < n_seg;) {
        if (n_found == n_to_find) {
            // A clear segment is always left here: each run is a path of abutting
            // segments, and every free start and every free end needs a run of its own,
            // so fewer than n_seg runs cannot hold all segments.
            while (assigned[lowest_free]) ++lowest_free;
            const int k = lowest_free;
            assigned[k] = 1;
            free.take(k);
            r1[n_found] = d.start[k].n;
            r2[n_found] = d.end[k].n;
            ++n_found;
        }
        bool_t more = FALSE;
        for (int from = 0;;) {
            const int after = free.starting_at(static_cast<long long>(r2[n_to_find]) + 1, from);
            const int before = free.ending_before(r1[n_to_find], from);
            if (after < 0 && before < 0) break;
            // One segment that does both joins at the run's end, as the sweep tests that first.
            const bool at_end = after >= 0 && (before < 0 || after <= before);
            const int k = at_end ? after : before;
            assigned[k] = 1;
            free.take(k);
            more = TRUE;
            if (at_end) r2[n_to_find] = d.end[k].n;
            else r1[n_to_find] = d.start[k].n;
            from = k + 1;
        }
        if (!more) ++n_to_find;
    }
    const auto dropped = static_cast<int>(std::count(assigned.begin(), assigned.end(), 0));

    if (n_seg > 0) {  // an empty vector's data() may be null, which qsort must not get
        std::qsort(r1.data(), n_seg, sizeof(int), vza_cmp_int);
        std::qsort(r2.data(), n_seg, sizeof(int), vza_cmp_int);
    }
    d.nobj = n_seg;
    for (int k = 0; k < n_seg; ++k) {
        d.start[k].n = r1[k];
        d.end[k].n = r2[k];
    }
    return dropped;
}

namespace {

void report_dropped(int dropped, std::FILE* out) {
    for (int k = 0; k < dropped; ++k) std::fputs("error not assinged", out);
}

}  // namespace

void join_runs(domain_loc& d, std::FILE* out) { report_dropped(join_runs(d), out); }

bool_t insertion_too_small(long long size, long long len) {
    // An insertion of zero or negative length comes only from an unmapped boundary or
    // an inverted segment; it has no size to compare, so it never fails the test.
    if (len <= 0) return FALSE;
    // Single-precision quotient against the double 1.6: an exact 8/5 ratio fails.
    const float ratio = static_cast<float>(size) / static_cast<float>(len);
    return static_cast<double>(ratio) > 1.6 ? TRUE : FALSE;
}

namespace {

long long run_length(const domain_loc& d, int m) {
    return static_cast<long long>(d.end[m].n) - d.start[m].n + 1;
}

// The test on domains already joined into runs: every finding of r but dropped.
void test_gaps(const std::vector<domain_loc>& domain, small_insertion_result& r) {
    // The domain holding the first run, in file order, that starts at each position:
    // the search below always takes the first hit, domains in order and runs in order.
    std::unordered_map<int, int> starts_at;
    for (std::size_t j = 0; j < domain.size(); ++j)
        for (int m = 0; m < domain[j].nobj; ++m)
            starts_at.emplace(domain[j].start[m].n, static_cast<int>(j));

    for (std::size_t host_index = 0; host_index < domain.size(); ++host_index) {
        const domain_loc& host = domain[host_index];
        if (host.nobj < 2) continue;
        long long size = 0;
        for (int m = 0; m < host.nobj; ++m) size += run_length(host, m);
        for (int k = 0; k + 1 < host.nobj; ++k) {
            const long long res1 = static_cast<long long>(host.end[k].n) + 1;
            // The first run anywhere (host included) that starts the gap decides; a
            // discontinuous domain there ends the search without a test.
            if (res1 > INT_MAX) continue;  // no run starts past the last int
            const auto hit_at = starts_at.find(static_cast<int>(res1));
            if (hit_at == starts_at.end()) continue;
            const domain_loc& hit = domain[static_cast<std::size_t>(hit_at->second)];
            if (hit.nobj != 1) continue;
            const long long len = run_length(hit, 0);
            if (len > 0) {
                const float ratio = static_cast<float>(size) / static_cast<float>(len);
                if (r.largest.insertion < 0 || ratio > r.largest.ratio)
                    r.largest = {hit_at->second, static_cast<int>(host_index), len, size, ratio};
            }
            if (!insertion_too_small(size, len)) continue;
            if (!r.fail)
                r.first = {hit_at->second, static_cast<int>(host_index), len, size,
                           static_cast<float>(size) / static_cast<float>(len)};
            r.fail = true;
        }
    }
}

}  // namespace

small_insertion_result find_small_insertion(std::vector<domain_loc>& domain) {
    small_insertion_result r;
    for (domain_loc& d : domain) r.dropped += join_runs(d);
    test_gaps(domain, r);
    return r;
}

bool_t small_insertion_test(std::vector<domain_loc>& domain, std::FILE* out,
                            insertion_finding* first, insertion_finding* largest) {
    // Joined here, each domain's report as it is joined: what was written stays written
    // if the test runs out of memory further on.
    small_insertion_result r;
    for (domain_loc& d : domain) join_runs(d, out);
    test_gaps(domain, r);
    if (first && r.fail) *first = r.first;
    if (largest && r.largest.insertion >= 0) *largest = r.largest;
    return r.fail ? TRUE : FALSE;
}

}  // namespace voral

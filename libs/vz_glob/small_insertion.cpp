#include "voral/small_insertion.h"

#include <algorithm>
#include <array>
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

// A domain's working arrays: on the stack for the few segments nearly every domain has
// (a table of millions of chains would otherwise allocate each of them per domain), on
// the heap past them, for any number of segments.
constexpr std::size_t few_segments = 16;

template <class T>
class segment_array {
public:
    // Its values are zero.
    explicit segment_array(std::size_t n) : heap_(n > few_segments ? n : 0), n_(n) { std::fill(begin(), end(), T{}); }
    segment_array(const segment_array&) = delete;
    segment_array& operator=(const segment_array&) = delete;
    T* begin() { return n_ > few_segments ? heap_.data() : local_.data(); }
    T* end() { return begin() + n_; }
    T& operator[](std::size_t k) { return begin()[k]; }
    T& operator[](int k) { return begin()[k]; }

private:
    std::array<T, few_segments> local_;  // the first n_ set: the rest is never read
    std::vector<T> heap_;
    std::size_t n_;
};

// Free segment ends: starts that follow no segment's end, plus ends that no segment
// follows (the segment itself included in both searches). Sorted boundaries keep it n
// log n for domains of many segments.
int count_free_ends(const domain_loc& d) {
    const auto n = static_cast<std::size_t>(d.nobj);
    segment_array<long long> after_ends(n);  // one past each end
    segment_array<long long> starts(n);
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

// The segments not yet in a run (assigned 0), found by a boundary and in segment order:
// the first at or after a segment index that starts at a position, or ends just before
// one. A few segments are scanned in order; many are looked up in sets by boundary.
class free_segments {
public:
    free_segments(const domain_loc& d, segment_array<int>& assigned) : d_(d), assigned_(assigned) {
        if (static_cast<std::size_t>(d.nobj) <= few_segments) return;
        indexed_ = true;
        for (int k = 0; k < d.nobj; ++k) {
            by_start_.emplace(d.start[k].n, k);
            by_after_end_.emplace(static_cast<long long>(d.end[k].n) + 1, k);
        }
    }
    // The first free segment from index `from` on that starts at position, or -1.
    int starting_at(long long position, int from) const {
        if (indexed_) return first(by_start_, position, from);
        for (int k = from; k < d_.nobj; ++k)
            if (!assigned_[k] && d_.start[k].n == position) return k;
        return -1;
    }
    // The first free segment from index `from` on whose end is just before position, or -1.
    int ending_before(long long position, int from) const {
        if (indexed_) return first(by_after_end_, position, from);
        for (int k = from; k < d_.nobj; ++k)
            if (!assigned_[k] && static_cast<long long>(d_.end[k].n) + 1 == position) return k;
        return -1;
    }
    void take(int k) {
        assigned_[k] = 1;
        if (!indexed_) return;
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
    segment_array<int>& assigned_;
    bool indexed_ = false;
    keyed by_start_;
    keyed by_after_end_;
};

}  // namespace

int join_runs(domain_loc& d) {
    // One segment, what most domains are, is its own run, unless it ends just before it
    // starts (a free start and a free end that meet): then it is in none.
    if (d.nobj == 1) {
        if (d.start[0].n != static_cast<long long>(d.end[0].n) + 1) return 0;
        d.nobj = 0;
        return 1;
    }
    // The working arrays are sized to the domain: any number of segments and runs.
    const int n_seg = count_free_ends(d) / 2;
    segment_array<int> assigned(static_cast<std::size_t>(d.nobj));
    segment_array<int> r1(static_cast<std::size_t>(n_seg));
    segment_array<int> r2(static_cast<std::size_t>(n_seg));
    free_segments free(d, assigned);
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
            free.take(k);
            more = TRUE;
            if (at_end) r2[n_to_find] = d.end[k].n;
            else r1[n_to_find] = d.start[k].n;
            from = k + 1;
        }
        if (!more) ++n_to_find;
    }
    const auto dropped = static_cast<int>(std::count(assigned.begin(), assigned.end(), 0));

    // In vza_cmp_int's order, which is the ints' own.
    std::sort(r1.begin(), r1.end());
    std::sort(r2.begin(), r2.end());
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

// The domain holding the first run, in file order, that starts at each position: the
// search below always takes the first hit, domains in order and runs in order. The runs
// of a few domains are scanned; many are looked up in a table built once.
class run_starts {
public:
    explicit run_starts(const std::vector<domain_loc>& domain) : domain_(domain) {
        std::size_t runs = 0;
        for (const domain_loc& d : domain) runs += static_cast<std::size_t>(d.nobj);
        if (runs <= 2 * few_segments) return;
        indexed_ = true;
        for (std::size_t j = 0; j < domain.size(); ++j)
            for (int m = 0; m < domain[j].nobj; ++m) starts_at_.emplace(domain[j].start[m].n, static_cast<int>(j));
    }
    // That domain's index, or -1.
    int first_at(int position) const {
        if (indexed_) {
            const auto hit = starts_at_.find(position);
            return hit == starts_at_.end() ? -1 : hit->second;
        }
        for (std::size_t j = 0; j < domain_.size(); ++j)
            for (int m = 0; m < domain_[j].nobj; ++m)
                if (domain_[j].start[m].n == position) return static_cast<int>(j);
        return -1;
    }

private:
    const std::vector<domain_loc>& domain_;
    bool indexed_ = false;
    std::unordered_map<int, int> starts_at_;
};

// The test on domains already joined into runs: every finding of r but dropped.
void test_gaps(const std::vector<domain_loc>& domain, small_insertion_result& r) {
    const run_starts starts(domain);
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
            const int hit_at = starts.first_at(static_cast<int>(res1));
            if (hit_at < 0) continue;
            const domain_loc& hit = domain[static_cast<std::size_t>(hit_at)];
            if (hit.nobj != 1) continue;
            const long long len = run_length(hit, 0);
            if (len > 0) {
                const float ratio = static_cast<float>(size) / static_cast<float>(len);
                if (r.largest.insertion < 0 || ratio > r.largest.ratio)
                    r.largest = {hit_at, static_cast<int>(host_index), len, size, ratio};
            }
            if (!insertion_too_small(size, len)) continue;
            if (!r.fail)
                r.first = {hit_at, static_cast<int>(host_index), len, size,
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

#include "voral/small_insertion.h"

#include <climits>
#include <cstdlib>
#include <unordered_map>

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

// Boundaries are compared one past an end; long long keeps that sum defined for any
// number a domain file can hold.
bool follows(int end, int start) { return static_cast<long long>(end) + 1 == start; }

// Free segment ends: starts that follow no segment's end, plus ends that no segment
// follows (the segment itself included in both searches).
int count_free_ends(const domain_loc& d) {
    int n_conn = 0;
    for (int k = 0; k < d.nobj; ++k) {
        bool start_joined = false;
        bool end_joined = false;
        for (int l = 0; l < d.nobj; ++l) {
            if (follows(d.end[l].n, d.start[k].n)) start_joined = true;
            if (follows(d.end[k].n, d.start[l].n)) end_joined = true;
        }
        if (!start_joined) ++n_conn;
        if (!end_joined) ++n_conn;
    }
    return n_conn;
}

}  // namespace

void join_runs(domain_loc& d, std::FILE* out) {
    // The working arrays are sized to the domain: any number of segments and runs.
    const int n_seg = count_free_ends(d) / 2;
    std::vector<int> assigned(d.nobj, 0);
    std::vector<int> r1(n_seg);
    std::vector<int> r2(n_seg);
    int n_found = 0;
    for (int n_to_find = 0; n_to_find < n_seg;) {
        if (n_found == n_to_find) {
            // A clear segment is always left here: each run is a path of abutting
            // segments, and every free start and every free end needs a run of its own,
            // so fewer than n_seg runs cannot hold all segments.
            int k = 0;
            while (assigned[k]) ++k;
            assigned[k] = 1;
            r1[n_found] = d.start[k].n;
            r2[n_found] = d.end[k].n;
            ++n_found;
        }
        bool_t more = FALSE;
        for (int k = 0; k < d.nobj; ++k) {
            if (assigned[k]) continue;
            if (follows(r2[n_to_find], d.start[k].n)) {
                assigned[k] = 1;
                more = TRUE;
                r2[n_to_find] = d.end[k].n;
            } else if (follows(d.end[k].n, r1[n_to_find])) {
                assigned[k] = 1;
                more = TRUE;
                r1[n_to_find] = d.start[k].n;
            }
        }
        if (!more) ++n_to_find;
    }
    for (int k = 0; k < d.nobj; ++k)
        if (!assigned[k]) std::fputs("error not assinged", out);

    if (n_seg > 0) {  // an empty vector's data() may be null, which qsort must not get
        std::qsort(r1.data(), n_seg, sizeof(int), vza_cmp_int);
        std::qsort(r2.data(), n_seg, sizeof(int), vza_cmp_int);
    }
    d.nobj = n_seg;
    for (int k = 0; k < n_seg; ++k) {
        d.start[k].n = r1[k];
        d.end[k].n = r2[k];
    }
}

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

}  // namespace

bool_t small_insertion_test(std::vector<domain_loc>& domain, std::FILE* out,
                            insertion_finding* first, insertion_finding* largest) {
    for (domain_loc& d : domain) join_runs(d, out);

    // The domain holding the first run, in file order, that starts at each position:
    // the search below always takes the first hit, domains in order and runs in order.
    std::unordered_map<int, int> starts_at;
    for (std::size_t j = 0; j < domain.size(); ++j)
        for (int m = 0; m < domain[j].nobj; ++m)
            starts_at.emplace(domain[j].start[m].n, static_cast<int>(j));

    bool_t fail = FALSE;
    for (std::size_t host_index = 0; host_index < domain.size(); ++host_index) {
        const domain_loc& host = domain[host_index];
        if (host.nobj < 2) continue;
        for (int k = 0; k + 1 < host.nobj; ++k) {
            const long long res1 = static_cast<long long>(host.end[k].n) + 1;
            // The first run anywhere (host included) that starts the gap decides; a
            // discontinuous domain there ends the search without a test.
            if (res1 > INT_MAX) continue;  // no run starts past the last int
            const auto hit_at = starts_at.find(static_cast<int>(res1));
            if (hit_at == starts_at.end()) continue;
            const domain_loc& hit = domain[static_cast<std::size_t>(hit_at->second)];
            if (hit.nobj != 1) continue;
            long long size = 0;
            for (int m = 0; m < host.nobj; ++m) size += run_length(host, m);
            const long long len = run_length(hit, 0);
            if (largest && len > 0) {
                const float ratio = static_cast<float>(size) / static_cast<float>(len);
                if (largest->insertion < 0 || ratio > largest->ratio)
                    *largest = {hit_at->second, static_cast<int>(host_index), len, size, ratio};
            }
            if (!insertion_too_small(size, len)) continue;
            if (first && !fail)
                *first = {hit_at->second, static_cast<int>(host_index), len, size,
                          static_cast<float>(size) / static_cast<float>(len)};
            fail = TRUE;
        }
    }
    return fail;
}

}  // namespace voral

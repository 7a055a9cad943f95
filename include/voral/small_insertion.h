#pragma once
// The small-insertion test of kesto: joins each domain's abutting segments into
// runs, then looks for a single-run domain that starts a gap of a discontinuous
// domain and is small beside it.

#include <cstdio>
#include <vector>

#include "voral/local.h"
#include "voral/qav_domain.h"

namespace voral {

// Ascending order of two ints for std::qsort: the first minus the second.
int vza_cmp_int(const void* a, const void* b);

// Replaces the segments of d (positions in start[k].n and end[k].n) by its runs of
// abutting segments, sorted: nobj becomes the number of runs. Returns the number of
// segments left in no run, which are dropped.
int join_runs(domain_loc& d);
// The same, each segment dropped reported with "error not assinged" (no line end) on out.
void join_runs(domain_loc& d, std::FILE* out);

// Whether a host of size positions fails against an insertion of len positions.
bool_t insertion_too_small(long long size, long long len);

// An insertion the test meets (hosts in file order, then their gaps in order): indexes
// into the domain array, and the two sizes in positions.
struct insertion_finding {
    int insertion = -1;          // the single-run domain that starts the gap
    int host = -1;               // the discontinuous domain whose gap it starts
    long long insertion_size = 0;
    long long host_size = 0;
    float ratio = 0.0f;          // host_size / insertion_size in single precision
};

// What the test finds in one assignment.
struct small_insertion_result {
    // Some gap starts with a single-run domain that the host outsizes more than 1.6 times.
    bool fail = false;
    insertion_finding first;    // the first such finding (insertion -1 unless fail)
    // The tested candidate with the largest ratio, failing or not (insertion -1 when no
    // gap started with a single-run domain of positive length).
    insertion_finding largest;
    int dropped = 0;            // segments of all domains that join_runs left in no run
};

// Joins every domain into runs, then tests every gap of every discontinuous domain.
small_insertion_result find_small_insertion(std::vector<domain_loc>& domain);

// The same, each segment dropped reported on out as join_runs does: returns TRUE on a
// fail. first, when given, receives the first failing finding, largest the largest
// candidate, each only when there is one. The verdict word is the caller's to write.
bool_t small_insertion_test(std::vector<domain_loc>& domain, std::FILE* out,
                            insertion_finding* first = nullptr, insertion_finding* largest = nullptr);

}  // namespace voral

// mirel, the single-domain screen: "FAIL " for a file of exactly one domain made of
// four or more segments, "PASS " for any other file with a domain, nothing without.

#include <cstdio>
#include <new>

#include "screen_flow.h"
#include "voral/fatal_error.h"
#include "voral/single_domain.h"
#include "voral/vzm_mop.h"

int main(int argc, char** argv) try {
    const voral::screen_domains s = voral::screen_flow(argc, argv);
    voral::single_domain_test(s.domain, stdout);
    return voral::screen_end(s.unmatched);
} catch (const voral::fatal_error& e) {
    // The library has reported; end as the process always ended there. Returning from
    // main flushes standard output as exit did.
    return e.status();
} catch (const std::bad_alloc&) {
    voral::vzm_report_out_of_memory();
    return -1;
}

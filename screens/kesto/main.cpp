// kesto, the small-insertion screen: "FAIL " when a single-stretch domain sits at the
// start of a gap of a discontinuous domain more than 1.6 times its size, else "PASS ".

#include <cstdio>
#include <new>

#include "screen_flow.h"
#include "voral/fatal_error.h"
#include "voral/small_insertion.h"
#include "voral/vzm_mop.h"

int main(int argc, char** argv) try {
    voral::bool_t fail = voral::FALSE;
    bool unmatched = false;
    {
        voral::screen_domains s = voral::screen_flow(argc, argv);
        unmatched = s.unmatched;
        fail = voral::small_insertion_test(s.domain, stdout);
    }
    std::fputs(fail ? "FAIL " : "PASS ", stdout);
    return voral::screen_end(unmatched);
} catch (const voral::fatal_error& e) {
    // The library has reported; end as the process always ended there. Returning from
    // main flushes standard output as exit did.
    return e.status();
} catch (const std::bad_alloc&) {
    voral::vzm_report_out_of_memory();
    return -1;
}

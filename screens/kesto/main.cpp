// kesto, the small-insertion screen: "FAIL " when a single-stretch domain sits at the
// start of a gap of a discontinuous domain more than 1.6 times its size, else "PASS ".

#include <cstdio>
#include <new>

#include "screen_flow.h"
#include "voral/fatal_error.h"
#include "voral/small_insertion.h"

int main(int argc, char** argv) try {
    voral::bool_t fail = voral::FALSE;
    {
        std::vector<voral::domain_loc> domain = voral::screen_flow(argc, argv);
        fail = voral::small_insertion_test(domain, stdout);
    }
    std::fputs(fail ? "FAIL " : "PASS ", stdout);
    return 0;
} catch (const voral::fatal_error& e) {
    // The library has reported; end as the process always ended there. Returning from
    // main flushes standard output as exit did.
    return e.status();
} catch (const std::bad_alloc&) {
    return -1;  // the new-handler has reported "out of memory"
}

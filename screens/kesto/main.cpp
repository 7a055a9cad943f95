// kesto, the small-insertion screen: "FAIL " when a single-stretch domain sits at the
// start of a gap of a discontinuous domain more than 1.6 times its size, else "PASS ".

#include <cstdio>

#include "screen_flow.h"
#include "voral/small_insertion.h"

int main(int argc, char** argv) {
    voral::bool_t fail = voral::FALSE;
    {
        std::vector<voral::domain_loc> domain = voral::screen_flow(argc, argv);
        fail = voral::small_insertion_test(domain, stdout);
    }
    std::fputs(fail ? "FAIL " : "PASS ", stdout);
    return 0;
}

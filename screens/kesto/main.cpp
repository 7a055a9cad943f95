// kesto, the small-insertion screen: "FAIL " when a single-stretch domain sits at the
// start of a gap of a discontinuous domain more than 1.6 times its size, else "PASS ".

#include <cstdio>

#include "screen_flow.h"
#include "voral/small_insertion.h"

int main(int argc, char** argv) {
    return voral::screen_main([&] {
        voral::bool_t fail = voral::FALSE;
        bool unmatched = false;
        {
            voral::screen_domains s = voral::screen_flow(argc, argv);
            unmatched = s.unmatched;
            fail = voral::small_insertion_test(s.domain, stdout);
        }
        std::fputs(fail ? "FAIL " : "PASS ", stdout);
        return voral::screen_end(unmatched);
    });
}

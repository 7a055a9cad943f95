// mirel, the single-domain screen: "FAIL " for a file of exactly one domain made of
// four or more segments, "PASS " for any other file with a domain, nothing without.

#include <cstdio>

#include "screen_flow.h"
#include "voral/single_domain.h"

int main(int argc, char** argv) {
    return voral::screen_main([&] {
        const voral::screen_domains s = voral::screen_flow(argc, argv);
        voral::single_domain_test(s.domain, stdout);
        return voral::screen_end(s.unmatched);
    });
}

#include "screen_flow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "test_support.h"

namespace voral {
namespace {

// The flow over the real 1hpv file of tests/data (chain A 1-99, the "!*" line, chain B
// 1-99): the domains come back with DSSP positions, chain B counted past the break line,
// and the flow leaves out-of-memory reports to the domain library's fatal pair.
TEST(ScreenFlow, MapsOntoTheRealNumberingAndReportsExhaustedMemory) {
    test::TempDir voraldir;
    voraldir.write("dssp_files", test::data_path("") + " _ .dssp\n");
    const std::string domains = voraldir.write(
        "x.domains", test::data_path("1hpv.pdb") + " 1hpv-1 { A 1 _ to A 99 _ }\n" + test::data_path("1hpv.pdb") +
                         " 1hpv-2 { B 1 _ to B 99 _ B 50 _ to B 200 _ }\n");
    const test::Run run = test::run_captured([&] {
        setenv("VORALDIR", voraldir.path.c_str(), 1);
        std::string name = "kesto";
        std::string arg = domains;
        char* argv[] = {name.data(), arg.data(), nullptr};
        const std::vector<domain_loc> d = screen_flow(2, argv).domain;
        for (const domain_loc& dom : d)
            for (int k = 0; k < dom.nobj; ++k) std::printf("%s %d-%d\n", dom.id.c_str(), dom.start[k].n, dom.end[k].n);
        // No handler stands between a failed operator new and its bad_alloc, which
        // kesto and mirel report and end with -1 on (case.out-of-memory runs them).
        std::printf("%s", std::get_new_handler() ? "a new-handler" : "no new-handler");
    });
    EXPECT_EQ(run.out,
              "ERROR not matched\n"
              "1hpv-1 0-98\n"
              "1hpv-2 100-198\n"
              "1hpv-2 149-200\n"
              "no new-handler");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace voral

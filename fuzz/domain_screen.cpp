// Feeds bytes to voral screen's path for one domain file: the loader with its reworded
// reasons (structure files not found, over-long lines, text without a domain line),
// then the checks of what the screens would read otherwise, against a DSSP file of
// protein 1abc with chains A, a and B (1-20 each). A structure file that opens is
// @/pdb/pdb1abc.ent.
#include <fstream>

#include "fuzz_scratch.h"
#include "voral/screen_batch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzScratch scratch;
    static const bool dssp_written = [] {
        std::ofstream out(scratch.base + "/1abc.dssp");
        out << "==== DSSP of 1abc\n  #  RESIDUE AA STRUCTURE\n";
        int k = 0;
        for (char chain : {'A', 'a', 'B'})
            for (int n = 1; n <= 20; ++n) {
                char line[32];
                std::snprintf(line, sizeof line, "%5d%5d %c G\n", ++k, n, chain);
                out << line;
            }
        return true;
    }();
    (void)dssp_written;
    const std::string path = scratch.base + "/in.domains";
    std::ofstream(path, std::ios::binary) << scratch.expand(data, size);
    voral::screen_options o;
    o.numbering.dssp_dir = scratch.base;
    for (const bool lenient : {false, true}) {
        o.checks.lenient = lenient;
        const voral::screen_row row = voral::screen_file(path, o);
        if (row.error() && row.reason.empty()) std::abort();  // an ERROR row always says why
    }
    return 0;
}

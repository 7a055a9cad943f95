// Feeds bytes to the domain description parser and the domain counter as a file.
#include <vector>

#include "fuzz_scratch.h"
#include "voral/count_domain.h"
#include "voral/getdomain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzScratch scratch;
    std::string text = scratch.expand(data, size);
    if (text.empty()) text = "\n";  // a memory stream needs at least one byte
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    if (!in) return 0;
    for (int selector : {0, 1}) {
        std::vector<voral::domain_loc> domains;
        int count = 0, transformed = 0;
        voral::QAV_getdomain(in, domains, count, 64, transformed, scratch.base, selector,
                             scratch.sink);
        std::rewind(in);
    }
    voral::QAV_count_domain(in);
    std::fclose(in);
    return 0;
}

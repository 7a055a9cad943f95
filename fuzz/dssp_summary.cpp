// Bytes as a DSSP stream through the secondary-structure summaries, and as a summary
// file of the older layout through its readers.

#include <cstdint>
#include <cstdio>
#include <string>

#include "voral/dssp_sum.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace voral;
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::fopen("/dev/null", "w");
    if (!in || !out) return 0;
    std::fwrite(data, 1, size, in);
    const brookn first{size > 0 ? data[0] % 20 : 1, 'A', ' '};
    const brookn last{first.n + 5, 'A', '_'};
    std::string sum;
    for (int type = 1; type <= 3; ++type) {
        std::rewind(in);
        if (QAV_get_dssp_sum(in, first, last, type, sum, type == 2, 50, out) == 0 && sum.size() > 49)
            __builtin_trap();
        std::rewind(in);
        if (get_dssp_sum(in, first, last, type, sum, 50, out) == 0 && sum.size() > 50) __builtin_trap();
    }
    std::fflush(stdout);
    const std::vector<brookn> numbers = sum_get_brk(in);
    for (int type = 1; type <= 3; ++type) {
        const range r = sum_get_brange(in, type, first, last);
        if (r.s != -1 && (r.s < 1 || r.e > static_cast<int>(numbers.size()))) __builtin_trap();
    }
    std::fclose(out);
    std::fclose(in);
    return 0;
}

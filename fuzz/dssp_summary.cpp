// Bytes as a DSSP stream through the secondary-structure summaries, and as a summary
// file of either layout through its readers.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "voral/dssp_sum.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace voral;
    // The older readers write their messages to standard output: into the void here.
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::fopen("/dev/null", "w");
    if (!in || !out) return 0;
    std::fwrite(data, 1, size, in);
    const brookn first{size > 0 ? data[0] % 20 : 1, 'A', ' '};
    const brookn last{first.n + 5, 'A', '_'};
    std::string sum;
    for (int type = 1; type <= 3; ++type) {
        std::rewind(in);
        if (QAV_get_dssp_sum(in, first, last, type, sum, type == 2, 50, out) == 0 && sum.size() > 49) __builtin_trap();
        std::rewind(in);
        if (get_dssp_sum(in, first, last, type, sum, 50, out) == 0 && sum.size() > 50) __builtin_trap();
    }
    const std::vector<brookn> numbers = sum_get_brk(in);
    for (int type = 1; type <= 3; ++type) {
        const range r = sum_get_brange(in, type, first, last);
        if (r.s != -1 && (r.s < 1 || r.e > static_cast<int>(numbers.size()))) __builtin_trap();
    }

    const std::vector<sum_info> info = QAV_sum_get_info(in);
    if (std::ftell(in) != 0) __builtin_trap();  // rewound
    for (int type = 1; type <= 3; ++type) QAV_sum_get_brange(in, type, first, last);
    // A stretch around the indexes the file holds, and one far outside them.
    // Worked out wide and kept 40 below INT_MAX, so that neither end of a stretch overflows
    // for a file whose first index lies at either end of the int range.
    const long long seqno = info.empty() ? 1 : info.front().seqno;
    const int low =
        static_cast<int>(std::clamp<long long>(seqno - (size > 1 ? data[1] % 8 : 0), INT_MIN, INT_MAX - 40));
    for (const int start : {low, -2147483647}) {
        const int end = start + (size > 2 ? data[2] % 40 : 10);
        int count = 0;
        const std::vector<int> index = QAV_sum_get_index(in, start, end, count);
        const std::vector<int> acc = QAV_sum_get_acc(in, start, end);
        if (index.size() != acc.size() || index.size() != static_cast<std::size_t>(end - start + 1)) __builtin_trap();
        for (int k : index)
            if (k < -1 || k >= count) __builtin_trap();
    }
    std::fclose(out);
    std::fclose(in);
    return 0;
}

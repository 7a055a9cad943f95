// Fuzzes the annealing schedule reader over arbitrary bytes.

#include <cstdint>
#include <cstdio>

#include "voral/qav_random.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader's messages go to standard output; keep the fuzzer's log readable.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* fp = std::tmpfile();
    if (fp == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, fp);
    std::rewind(fp);
    std::vector<voral::sched_entry> entries = voral::read_sa_sched(fp, "fuzz");
    std::fclose(fp);
    // An entry takes two words of a byte or more, each followed by a separator but the last.
    if (entries.size() * 4 > size + 1) __builtin_trap();
    return 0;
}

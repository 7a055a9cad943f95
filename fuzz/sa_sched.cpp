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
    // An entry takes three bytes at least: a float, then a sign or a separator, then a
    // digit ("1-1"); a digit right after the float would have been part of it.
    if (entries.size() * 3 > size) __builtin_trap();
    return 0;
}

// Reads arbitrary bytes as binary atom-pair records until the end or a cut record.

#include <cstdint>
#include <cstdio>
#include <string>

#include "voral/cbin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!in) return 0;  // fmemopen refuses an empty buffer
    std::string line;
    int rc;
    while ((rc = voral::QAV_readcbin(&line, in, stderr)) == 0) {
        if (line.empty() || line.back() != '\n') __builtin_trap();
    }
    if (rc != 1 && rc != -1) __builtin_trap();
    std::fclose(in);
    return 0;
}

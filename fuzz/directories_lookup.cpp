// Feeds bytes to both structure file lookups as a directories file.
#include "fuzz_scratch.h"
#include "voral/getfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzScratch scratch;
    static const std::string path = scratch.base + "/fuzzed.directories";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << scratch.expand(data, size);
    }
    voral::QAV_getfile("1abcA", path, 4, scratch.sink);
    voral::getfile("1ABC", path, 4, scratch.sink);
    return 0;
}

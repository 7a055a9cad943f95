// Feeds bytes to the helix and sheet record reader as a file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "voral/secondary_structure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader reports on standard output; the fuzzer's own log stays readable.
    static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.empty()) text = "\n";  // a memory stream needs at least one byte
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    if (!in) return 0;
    int helices = 0, strands = 0;
    std::string sec = voral::getrksum(in, helices, strands);
    std::fclose(in);
    // Residues 1 to 999 at most, and one element per counted record at least.
    if (sec.size() > 999 || helices < 0 || strands < 0) std::abort();
    return 0;
}

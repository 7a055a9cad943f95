// Feeds bytes to the mutation data, property and solvation matrix readers, and scores
// with the mutation data matrix read.
#include <array>

#include "fuzz_input.h"
#include "voral/scoring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    std::FILE* in = fuzz_stream(text, data, size);
    if (!in) return 0;
    std::string title, index;
    int n = 0, m = 0;
    if (auto mdm = voral::readmdm(in, title, index, n)) {
        std::array<int, 26> rows;
        for (int i = 0; i < 26; ++i) rows[i] = static_cast<int>(index.find(static_cast<char>('A' + i)));
        voral::lookmdm(index, *mdm, 'A', 'W');
        int aligned = 0;
        const std::string reversed(index.rbegin(), index.rend());
        voral::QAV_dayhoff_score(index, reversed, aligned, *mdm, rows, 8, 1, stdout);
    }
    std::rewind(in);
    float high, low;
    voral::QAV_readpm(in, title, index, high, low, 1, stdout);
    std::rewind(in);
    voral::QAV_readsolv(in, title, index, n, m);
    std::fclose(in);
    return 0;
}

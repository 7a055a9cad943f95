// Times read_dssp_file alone on one file, back to back, for comparisons with the readers
// of other languages run the same way (bench/python_read_dssp.py).
//
//   bench_read_dssp_file FILE [rounds]     prints the median in ms and the entries read

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "voral/dssp_text.h"
#include "voral/input.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_read_dssp_file FILE [rounds]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    std::vector<double> ms;
    std::size_t entries = 0;
    try {
        for (int r = 0; r <= rounds; ++r) {  // the first round warms the page cache
            const auto t0 = std::chrono::steady_clock::now();
            entries = voral::read_dssp_file(argv[1]).numbering.size();
            const auto t1 = std::chrono::steady_clock::now();
            if (r > 0) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    } catch (const voral::read_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.3f %zu\n", ms[ms.size() / 2], entries);
    return 0;
}

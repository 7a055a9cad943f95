// Bytes as a PDB coordinate file through the segment readers (whole file, a chain,
// a residue range, reversed, with a small atom limit) and the older readers, and as
// a DSSP file through the reader of its Cα columns.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "voral/pdb_readers.h"

namespace {

// Runs one reader over the bytes and traps unless its outputs agree with each other; the caller's
// three readers share one signature, so a single pointer type serves them all.
void segment(decltype(&voral::QAV_igetca) fn, const std::uint8_t* data, std::size_t size, voral::brookn first,
             voral::brookn last, int type, int limit, int reverse) {
    // fmemopen takes a non-const pointer, hence the cast; mode "rb" only reads, so the input stays
    // unmodified.
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!in) return;
    std::vector<voral::icoord> coords;
    std::string aa;
    std::vector<voral::brookn> numb;
    // No container size equals -1 cast to size_t, so a reader that leaves count unset fails the
    // check below.
    int count = -1;
    static std::FILE* sink = std::fopen("/dev/null", "w");
    const int rc = fn(in, coords, aa, numb, count, first, last, type, limit, reverse, 1000, sink);
    // A return of -1 is accepted only with count 0, which also forces all three outputs to be
    // empty.
    const bool consistent = coords.size() == aa.size() && aa.size() == numb.size() &&
                            static_cast<std::size_t>(count) == coords.size() && (rc == 0 || (rc == -1 && count == 0)) &&
                            count <= limit;
    if (!consistent) __builtin_trap();
    std::fclose(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    const voral::brookn a10{10, 'A', ' '}, a20{20, 'A', ' '}, b1{1, 'B', ' '};
    for (auto fn : {&voral::QAV_igetca, &voral::QAV_igetcb, &voral::QAV_igetcadssp}) {
        segment(fn, data, size, {}, {}, voral::SEG_ALL, 1000, 0);
        segment(fn, data, size, b1, {}, voral::SEG_CHAIN, 1000, 1);
        // With limit 3, a reader that returned residues 10 to 13 would give count 4 and trap.
        segment(fn, data, size, a10, a20, voral::SEG_RANGE, 3, 0);
    }
    {
        std::FILE* f = std::fopen("fuzz_input.pdb", "wb");
        if (!f) return 0;
        std::fwrite(data, 1, size, f);
        // Closing flushes the buffered bytes, so the readers that open the file by name see the
        // whole input.
        std::fclose(f);
        std::vector<voral::vec3> coords;
        std::string seq;
        int count = 0;
        char chain = 'A';
        for (int cls = 1; cls <= 4; ++cls)
            voral::getallpts("fuzz_input.pdb", chain, "ALL", "", coords, count, seq, 0, cls);
        voral::getpts("fuzz_input.pdb", chain, "10", "20", coords, count, seq, 0);
        if (static_cast<std::size_t>(count) != seq.size()) __builtin_trap();
    }
    return 0;
}

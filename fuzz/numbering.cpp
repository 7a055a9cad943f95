// Bytes as a file a numbering is read from: the first byte picks the chain to take (or
// all chains), the rest is read as a structure (mmCIF or PDB), as mkdssp's mmCIF, as a
// DSSP file's secondary structure and as a file of any form by content. Every failure is a read_error naming the input;
// a numbering made from a structure never starts or ends with a break nor holds two in a row (a classic file's breaks
// are its own), and one chain's numbering holds that chain only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <cstdio>

#include "voral/numbering.h"

namespace {

// One scratch file per fuzzing process, removed when it ends.
struct numbering_scratch {
    std::string path = "/tmp/voral_fuzz_numbering_" + std::to_string(getpid());
    ~numbering_scratch() { std::remove(path.c_str()); }
};

const std::string& scratch_file(std::string_view text) {
    static const numbering_scratch s;
    if (std::FILE* f = std::fopen(s.path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return s.path;
}

void check(const std::vector<voral::brookn>& n, char chain, bool made = true) {
    if (n.empty()) return;
    if (made && (n.front().cid == '!' || n.back().cid == '!')) __builtin_trap();
    for (std::size_t i = 1; made && i < n.size(); ++i)
        if (n[i].cid == '!' && n[i - 1].cid == '!') __builtin_trap();
    if (chain != voral::all_chains)
        for (const voral::brookn& b : n)
            if (b.cid != '!' && b.cid != static_cast<unsigned char>(chain)) __builtin_trap();
}

template <class Fn>
void reading(const std::string& name, Fn&& fn) {
    try {
        fn();
    } catch (const voral::read_error& e) {
        if (std::string_view(e.what()).rfind(name, 0) != 0) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char chain = data[0] == '*' ? voral::all_chains : static_cast<char>(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    reading("in", [&] { check(voral::structure_numbering(text, "in", chain), chain); });
    reading("in", [&] { check(voral::mmcif_dssp_numbering(text, "in", chain), chain); });
    reading("in", [&] {
        // Either form's table has one code and one break mark per entry.
        const voral::dssp_table t = voral::read_dssp_secondary(text, "in");
        if (t.ss.size() != t.numbering.size() || t.is_break.size() != t.numbering.size()) __builtin_trap();
    });
    const std::string& path = scratch_file(text);
    reading(path, [&] { check(voral::numbering_in_file(path, {}, chain), chain, false); });
    return 0;
}

// Bytes as a file that may be gzip, read through read_input, then as DSSP text: every
// failure is a read_error, and the numbering and the table agree where both are read.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_input.h"
#include "voral/dssp_text.h"
#include "voral/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes;
    std::FILE* f = fuzz_stream(bytes, data, size);
    if (!f) return 0;
    std::string text;
    try {
        text = voral::read_input(f, "fuzz");
    } catch (const voral::read_error&) {
        std::fclose(f);
        return 0;
    }
    std::fclose(f);
    const voral::dssp_form form = voral::classify_dssp(text);
    std::size_t numbered = 0;
    try {
        numbered = voral::read_dssp_numbering(text, "fuzz").size();
    } catch (const voral::read_error&) {
        numbered = 0;
    }
    if (numbered > 0 && form != voral::dssp_form::classic) __builtin_trap();
    try {
        const voral::dssp_table t = voral::read_dssp_table(text, "fuzz");
        const std::size_t n = t.numbering.size();
        if (n != numbered || t.aa.size() != n || t.ss.size() != n || t.acc.size() != n || t.phipsi.size() != n ||
            t.ca.size() != n || t.is_break.size() != n)
            __builtin_trap();
    } catch (const voral::read_error&) {
    }
    return 0;
}

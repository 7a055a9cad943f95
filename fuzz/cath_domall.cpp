// Bytes as a CathDomall file: every line read or reported, never half of each.
#include <cstdint>
#include <string_view>

#include "voral/cath_domall.h"

// Parses the bytes in memory and traps when a returned chain breaks the rules on line numbers,
// error text or segment arrays.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const voral::cath_chain& c : voral::read_cath_domall(text)) {
        if (c.line < 1 || (!c.error.empty() && !c.domains.empty())) __builtin_trap();
        if (!c.error.empty() && c.error.rfind("line " + std::to_string(c.line) + ": ", 0) != 0) __builtin_trap();
        for (const voral::domain_loc& d : c.domains) {
            const auto n = static_cast<std::size_t>(d.nobj);
            // A five-character chain name needs an id of at least seven.
            if (d.nobj < 1 || d.type.size() != n || d.start.size() != n || d.end.size() != n ||
                d.reverse.size() != n || d.length.size() != n || d.id.size() < c.name.size() + 2)
                __builtin_trap();
        }
    }
    return 0;
}

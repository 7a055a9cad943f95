// Bytes as a CathDomall file: every line read or reported, never half of each, and no
// domain taken on another chain than its line's.
#include <cstdint>
#include <string_view>

#include "voral/cath_domall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const voral::cath_chain& c : voral::read_cath_domall(text)) {
        if (c.line < 1 || (!c.error.empty() && !c.domains.empty())) __builtin_trap();
        if (!c.error.empty() && c.error.rfind("line " + std::to_string(c.line) + ": ", 0) != 0) __builtin_trap();
        if (c.name.size() > 1000) __builtin_trap();  // a long first field is shown cut short
        // A chain's domains lie on the chain its name gives, unless chain 0 (any chain).
        for (const voral::domain_loc& d : c.domains)
            for (std::size_t k = 0; c.name.size() == 5 && c.name[4] != '0' && k < d.start.size(); ++k)
                if (d.start[k].cid != static_cast<unsigned char>(c.name[4]) ||
                    d.end[k].cid != static_cast<unsigned char>(c.name[4]))
                    __builtin_trap();
        for (const voral::domain_loc& d : c.domains) {
            const auto n = static_cast<std::size_t>(d.nobj);
            if (d.nobj < 1 || d.type.size() != n || d.start.size() != n || d.end.size() != n || d.reverse.size() != n ||
                d.length.size() != n || d.id.size() < c.name.size() + 2)
                __builtin_trap();
        }
    }
    return 0;
}

// Chains of chopping tables: the table's chain id is the row's input and its code.

#include "voral/screen_chopping.h"

#include <new>

#include "reasons.h"
#include "screen_one.h"

namespace voral {

namespace batch {

screen_row screen_chopping_chain(chopping_chain& chain, const numbering_lookup& lookup, const screen_options& options) {
    if (!chain.error.empty()) return error_row(chain.id, chain.id, std::move(chain.error), options);
    // Its segments hold the blank chain: placed on a DSSP numbering they would be taken
    // for its only chain, or for none. Sequential numbering has one chain and no names.
    if (!chain.long_chain.empty() && options.numbering.kind != numbering_kind::sequential)
        return error_row(chain.id, chain.id, long_chain_in_dssp(chain.id, chain.long_chain), options);
    // The chain's id is the row's input once screening can no longer run out of memory,
    // and its code a copy: one copy of the id, which a row out of memory still has.
    try {
        const std::optional<int> overlap_line =
            options.table.reading.check_overlaps ? std::optional<int>(chain.line) : std::nullopt;
        screen_row row =
            screen_table_chain(std::string(), chain.id, chain.domains, chain.nres, overlap_line, lookup, options);
        row.input = std::move(chain.id);
        return row;
    } catch (const std::bad_alloc&) {
        return error_row(chain.id, chain.id, out_of_memory(), options);
    }
}

}  // namespace batch

screen_row screen_chopping(chopping_chain chain, const numbering_lookup& lookup, const screen_options& options) {
    return batch::screen_chopping_chain(chain, lookup, options);
}

screen_row screen_chopping(chopping_chain chain, const dssp_numbering& numbering, const screen_options& options) {
    return screen_chopping(
        std::move(chain), [&numbering](const std::string&) -> const dssp_numbering& { return numbering; }, options);
}

}  // namespace voral

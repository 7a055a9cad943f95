/*
 * Works out which chain a numbering stands for, and writes a chain into the range boundaries that
 * carry none.
 */
#include "table_chain.h"

namespace voral::batch {

unsigned char implied_chain(const std::vector<brookn>& numbering, const std::string& chain_id) {
    unsigned char only = ' ';
    bool several = false;
    bool has_named = false;
    // An id of any other length leaves this blank, and a numbering of several chains then gives no
    // chain.
    const unsigned char named = chain_id.size() == 5 ? static_cast<unsigned char>(chain_id[4]) : ' ';
    for (const brookn& b : numbering) {
        if (is_break(b)) continue;
        if (only == ' ')
            only = b.cid;
        else if (b.cid != only)
            several = true;
        has_named = has_named || (named != ' ' && b.cid == named);
    }
    if (!several) return only;
    return has_named ? named : ' ';
}

void give_chain(std::vector<domain_loc>& domains, unsigned char chain) {
    if (chain == ' ') return;
    for (domain_loc& d : domains) {
        for (int k = 0; k < d.nobj; ++k) {
            const auto s = static_cast<std::size_t>(k);
            if (d.type[s] != SEG_RANGE) continue;
            // Each end is tested by itself, so a chain already written is kept.
            if (d.start[s].cid == ' ') d.start[s].cid = chain;
            if (d.end[s].cid == ' ') d.end[s].cid = chain;
        }
    }
}

}  // namespace voral::batch

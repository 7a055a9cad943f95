#pragma once
// The chains of each input kind's units as `voral measure` takes them (input_kind::chains),
// and the kind's screen of such a chain (input_kind::screen_chain): the screen of the
// kind itself, given the domains read once.

#include <cstddef>
#include <vector>

#include "voral/input_kinds.h"

namespace voral::batch {

void domain_file_chains(input_unit&& unit, std::size_t place, const screen_options& options,
                        std::vector<unit_chain>& out);
screen_row screen_domain_file_chain(const unit_chain& chain, const numbering_lookup& lookup,
                                    const screen_options& options);

void cath_chains_of(input_unit&& unit, std::size_t place, const screen_options& options, std::vector<unit_chain>& out);
screen_row screen_cath_chain(const unit_chain& chain, const numbering_lookup& lookup, const screen_options& options);

void chopping_chains_of(input_unit&& unit, std::size_t place, const screen_options& options,
                        std::vector<unit_chain>& out);
screen_row screen_chopping_chain(const unit_chain& chain, const numbering_lookup& lookup,
                                 const screen_options& options);

}  // namespace voral::batch

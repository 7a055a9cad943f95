#pragma once
// The chains of each input kind's units as `voral measure` takes them (input_kind::chain),
// and the kind's screen of such a chain (input_kind::screen_chain): the screen of the
// kind itself, given the domains read once.

#include <optional>

#include "voral/input_kinds.h"

namespace voral::batch {

std::optional<unit_chain> domain_file_chain(input_unit&& unit, const screen_options& options);
screen_row screen_domain_file_chain(const unit_chain& chain, const numbering_lookup& lookup,
                                    const screen_options& options);

std::optional<unit_chain> cath_chain_of(input_unit&& unit, const screen_options& options);
screen_row screen_cath_chain(const unit_chain& chain, const numbering_lookup& lookup, const screen_options& options);

std::optional<unit_chain> chopping_chain_of(input_unit&& unit, const screen_options& options);
screen_row screen_chopping_chain(const unit_chain& chain, const numbering_lookup& lookup,
                                 const screen_options& options);

}  // namespace voral::batch

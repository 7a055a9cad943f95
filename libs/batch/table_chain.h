#pragma once
// The chain of a chopping table's ranges. TED-form tables write ranges without a chain
// (the table's id names it: 5yclA, an AlphaFold model's only chain), while the numbering
// file of that chain numbers it with its letter.

#include <string>
#include <vector>

#include "voral/qav_domain.h"
#include "voral/rdssp.h"

namespace voral::batch {

// The chain that ranges without one stand for in numbering: its only chain, or, in a
// numbering of several, the last character of a five-character id ("5yclA") when the
// numbering holds that chain; nothing (' ') when neither tells.
unsigned char implied_chain(const std::vector<brookn>& numbering, const std::string& chain_id);

// Gives every blank-chain boundary of domains the chain; a blank chain leaves them as
// they are.
void give_chain(std::vector<domain_loc>& domains, unsigned char chain);

}  // namespace voral::batch

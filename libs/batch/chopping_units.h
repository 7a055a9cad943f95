#pragma once
// Chopping tables as an input kind: a unit per chain, read as a stream.

#include <memory>
#include <optional>
#include <string>

#include "voral/chopping.h"
#include "voral/input_kinds.h"

namespace voral::batch {

// The chains of the chopping table at source ("-": standard input, gzip or plain), in
// the format options name or, without one, the one its first lines show. One unit per
// chain: a line of a one-chain-a-line table (in ted the consecutive lines of one id, told
// apart here by that alone), parsed by the worker that screens it; the rows of a chain of
// a one-domain-a-row table, gathered and parsed here. Throws
// read_error when the source cannot be read or its format cannot be told.
std::unique_ptr<unit_reader> open_choppings(const std::string& source, const screen_options& options);

// A unit of open_choppings screened: nothing for a line that holds no chain (a comment,
// a header row).
std::optional<screen_row> screen_chopping_unit(input_unit&& unit, const numbering_lookup& lookup,
                                               const screen_options& options);

// The chain of a unit of open_choppings, parsed (its record taken from the unit); nothing
// for a line that holds no chain. A chain that cannot be read has its error. Throws
// bad_alloc when parsing runs out of memory.
std::optional<chopping_chain> read_chopping_unit(input_unit& unit);

}  // namespace voral::batch

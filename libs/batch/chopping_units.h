#pragma once
// Chopping tables as an input kind: a unit per block of whole chains, cut on the thread
// that reads the table and read into chains, screened and formatted by the workers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "voral/chopping.h"
#include "voral/input_kinds.h"

namespace voral::batch {

class table_history;

// A chain of a block as the table's history knows it: the key of its id
// (finished_chains::key_of; 0: none) and its first line.
using chain_key = std::pair<std::uint64_t, int>;

// A unit's block: its lines, how the table is read, and, once the table's history has
// told it, where its chains stand: the place of its first chain among the run's inputs
// and the chains (by their index in the block) that come back from an earlier block,
// with the first line each had there. Told once, by whichever thread comes first; a
// block dropped untold is told as it goes.
struct table_block {
    chopping_block lines;
    std::shared_ptr<const chopping_options> reading;
    std::size_t index = 0;  // among the table's blocks, from 0
    std::shared_ptr<table_history> history;
    bool told = false;
    std::size_t first_place = 0;
    std::size_t chains = 0;
    std::vector<std::pair<std::size_t, int>> back;
    std::optional<std::vector<chain_key>> keys;  // until told: its chains, once read

    table_block() = default;
    table_block(const table_block&) = delete;
    table_block& operator=(const table_block&) = delete;
    ~table_block();
};

// Size of a block of a table: some hundred chains, which take a worker milliseconds.
constexpr std::size_t table_block_bytes = 16 * 1024;

// The blocks of the chopping table at source ("-": standard input, gzip or plain), in
// the format options name or, without one, the one its first lines show. Throws
// read_error when the source cannot be read or its format cannot be told; a line that
// cannot be read ends the table, after the blocks before it.
std::unique_ptr<unit_reader> open_choppings(const std::string& source, const screen_options& options);
// The same in blocks of block_bytes.
std::unique_ptr<unit_reader> open_choppings(const std::string& source, const screen_options& options,
                                            std::size_t block_bytes);

// The rows of a unit of open_choppings, one a chain, each at its place among the run's
// inputs (the table's chains, in order, whatever the blocks).
void screen_chopping_unit(input_unit&& unit, std::size_t place, const numbering_lookup& lookup,
                          const screen_options& options, std::vector<screen_row>& out);

// The chains of a unit of open_choppings, read, the table's history told of them: chain k
// is at place unit.block->first_place + k; one that cannot be read, or that comes back
// from an earlier block, has its error. Throws bad_alloc when reading runs out of memory
// (the history told all the same).
std::vector<chopping_chain> read_chopping_unit(input_unit& unit);
// The same into chains, whose records are read into again (read_chopping_block): the
// unit's chains are the first of them, as many as it returns.
std::size_t read_chopping_unit(input_unit& unit, std::vector<chopping_chain>& chains);

}  // namespace voral::batch

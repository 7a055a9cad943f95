#pragma once
// Shards: the K-th of N equal slices of a list of inputs, by position, so that N runs on
// N machines together screen the list once and their outputs concatenate in order.

#include <cstddef>

namespace voral::batch {

struct slice {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - begin; }
};

// Slice shard (from 1) of shards over total inputs: [total*(shard-1)/shards,
// total*shard/shards). Sizes differ by at most one. Throws std::invalid_argument
// unless 1 <= shard <= shards.
slice shard_slice(std::size_t total, unsigned shard, unsigned shards);

}  // namespace voral::batch

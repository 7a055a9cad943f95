#pragma once
// Shards: the K-th of N equal slices of a list of inputs, by position, so that N runs on
// N machines together screen the list once and their outputs concatenate in order.

#include <cstddef>
#include <optional>
#include <string_view>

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

struct shard_spec {
    unsigned shard = 1;
    unsigned shards = 1;
};

// "K/N" with 1 <= K <= N, both decimal; nothing else (no blanks, signs or zero).
std::optional<shard_spec> parse_shard(std::string_view text);

}  // namespace voral::batch

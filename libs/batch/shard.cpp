/*
 * Cuts a list of inputs into near-equal slices by position, and reads a K/N text into the pair
 * that picks one. Both keep 1 <= K <= N: the slice function throws otherwise, the parser returns
 * nothing.
 */
#include "shard.h"

#include "voral/screen_batch.h"

#include <charconv>
#include <optional>
#include <stdexcept>

namespace voral::batch {

slice shard_slice(std::size_t total, unsigned shard, unsigned shards) {
    if (shard < 1 || shard > shards)
        throw std::invalid_argument("shard " + std::to_string(shard) + " of " + std::to_string(shards) +
                                    " does not exist");
    // floor(total * k / shards), split so that no product can overflow.
    auto cut = [&](std::size_t k) { return total / shards * k + total % shards * k / shards; };
    // Ten inputs in 4 shards are cut at 0, 2, 5, 7 and 10; neighbours share a cut, so no input is
    // lost or repeated.
    return {cut(shard - 1), cut(shard)};
}

}  // namespace voral::batch

namespace voral {

namespace {

std::optional<unsigned> positive(std::string_view s) {
    unsigned v = 0;
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v == 0) return std::nullopt;
    return v;
}

}  // namespace

std::optional<shard_spec> parse_shard(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto k = positive(text.substr(0, slash));
    // A second slash stays in this part, so "1/2/3" is refused.
    const auto n = positive(text.substr(slash + 1));
    if (!k || !n || *k > *n) return std::nullopt;
    return shard_spec{*k, *n};
}

}  // namespace voral

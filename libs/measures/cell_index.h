#pragma once
// The cells of a grid that a domain's atoms occupy, each numbered once: how the volume
// count finds the voxels it has seen, without a node allocated per voxel.

#include <cmath>
#include <cstdint>
#include <vector>

namespace voral::detail {

// A cell's three indices (whole numbers, as floor or trunc gives them) packed into one key,
// 21 bits each. The reader refuses coordinates beyond a million Å, whose 5 Å cells lie
// within ±2^18; an index beyond ±(2^20 − 2) is clamped, which reaches no real structure
// and keeps any coordinates, NaN too, from an undefined conversion.
inline std::uint64_t cell_key(double x, double y, double z) {
    constexpr double limit = (1 << 20) - 2;
    const auto part = [](double v) {
        if (!(v > -limit)) v = -limit;  // NaN too
        if (v > limit) v = limit;
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(v) + (1 << 20));
    };
    return part(x) << 42 | part(y) << 21 | part(z);
}

// Open addressing over a power of two of slots, at most half full.
class cell_index {
public:
    // Room for up to `most` distinct keys.
    explicit cell_index(std::size_t most);

    // The key's number, from 0 in the order keys were first inserted.
    std::uint32_t insert(std::uint64_t key);
    std::uint32_t size() const { return count_; }

private:
    std::size_t slot_of(std::uint64_t key) const;

    static constexpr std::uint64_t empty = UINT64_MAX;  // no cell_key is
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> numbers_;
    std::size_t mask_ = 0;
    std::uint32_t count_ = 0;
};

}  // namespace voral::detail

// The numbered cells of a domain's grid (cell_index.h).

#include "cell_index.h"

namespace voral::detail {

cell_index::cell_index(std::size_t most) {
    std::size_t slots = 16;
    while (slots < 2 * most) slots *= 2;
    keys_.assign(slots, empty);
    numbers_.assign(slots, 0);
    mask_ = slots - 1;
}

std::size_t cell_index::slot_of(std::uint64_t key) const {
    // Fibonacci hashing: the product's high bits mix all three indices.
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask_;
    while (keys_[slot] != key && keys_[slot] != empty) slot = (slot + 1) & mask_;
    return slot;
}

std::uint32_t cell_index::insert(std::uint64_t key) {
    const std::size_t slot = slot_of(key);
    if (keys_[slot] == empty) {
        keys_[slot] = key;
        numbers_[slot] = count_++;
    }
    return numbers_[slot];
}

}  // namespace voral::detail

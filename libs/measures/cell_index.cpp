// The numbered cells of a domain's grid (cell_index.h).

#include "cell_index.h"

#include <utility>

namespace voral::detail {

cell_index::cell_index(std::size_t expected) {
    std::size_t slots = 16;
    while (slots < 2 * expected) slots *= 2;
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

void cell_index::grow() {
    std::vector<std::uint64_t> keys(2 * keys_.size(), empty);
    std::vector<std::uint32_t> numbers(keys.size(), 0);
    std::swap(keys, keys_);
    std::swap(numbers, numbers_);
    mask_ = keys_.size() - 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == empty) continue;
        const std::size_t slot = slot_of(keys[i]);
        keys_[slot] = keys[i];
        numbers_[slot] = numbers[i];
    }
}

std::uint32_t cell_index::insert(std::uint64_t key) {
    std::size_t slot = slot_of(key);
    if (keys_[slot] == empty) {
        if (2 * (std::size_t{count_} + 1) > keys_.size()) {
            grow();
            slot = slot_of(key);
        }
        keys_[slot] = key;
        numbers_[slot] = count_++;
    }
    return numbers_[slot];
}

}  // namespace voral::detail

/*
 * Keeps loaded numberings in an unordered vector, where a tick stamped at each get marks how
 * recently an entry was used. A miss loads first, then evicts until the new entry fits both
 * bounds.
 */
#include "dssp_cache.h"

#include <algorithm>

namespace voral::batch {

namespace {

std::size_t footprint(const std::string& code, const dssp_numbering& v) {
    return sizeof(dssp_numbering) + code.capacity() + v.path.capacity() + v.error.capacity() +
           v.numbering.capacity() * sizeof(brookn);
}

}  // namespace

const dssp_numbering& dssp_cache::get(const std::string& code,
                                      const std::function<dssp_numbering(const std::string&)>& load) {
    ++tick_;
    for (entry& e : entries_) {
        if (e.code == code) {
            e.used = tick_;
            return e.value;
        }
    }
    ++loads_;
    entry fresh{code, load(code), 0, tick_};
    // Trimmed before measuring, since footprint counts capacity, not size.
    fresh.value.numbering.shrink_to_fit();
    fresh.bytes = footprint(code, fresh.value);
    // Past this test the entry fits an empty cache, so make_room can always succeed.
    if (max_proteins_ == 0 || fresh.bytes > max_bytes_) {
        uncached_ = std::move(fresh);
        return uncached_.value;
    }
    make_room(fresh.bytes);
    bytes_ += fresh.bytes;
    entries_.push_back(std::move(fresh));
    return entries_.back().value;
}

void dssp_cache::make_room(std::size_t bytes) {
    while (!entries_.empty() && (entries_.size() >= max_proteins_ || bytes_ + bytes > max_bytes_)) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const entry& a, const entry& b) { return a.used < b.used; });
        bytes_ -= oldest->bytes;
        // Order carries no meaning, so the last entry fills the gap; the test avoids moving an
        // entry onto itself.
        if (oldest != entries_.end() - 1) *oldest = std::move(entries_.back());
        entries_.pop_back();
    }
}

}  // namespace voral::batch

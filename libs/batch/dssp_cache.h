#pragma once
// The DSSP numberings a worker has read, kept for the other files of the same protein:
// collections list many assignments per protein, often one after another. Bounded by
// a number of proteins and a number of bytes; the least recently used go first.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "dssp_source.h"

namespace voral::batch {

class dssp_cache {
public:
    dssp_cache(std::size_t max_proteins, std::size_t max_bytes) : max_proteins_(max_proteins), max_bytes_(max_bytes) {}

    // The numbering of code, loaded with load on a miss. Failures are kept too: within
    // one run a missing file stays missing. The reference holds until the next call.
    const dssp_numbering& get(const std::string& code, const std::function<dssp_numbering(const std::string&)>& load);

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::size_t loads() const { return loads_; }

private:
    struct entry {
        std::string code;
        dssp_numbering value;
        std::size_t bytes = 0;
        std::size_t used = 0;  // tick of the last get
    };
    void make_room(std::size_t bytes);

    std::size_t max_proteins_;
    std::size_t max_bytes_;
    std::vector<entry> entries_;  // few enough that a linear search wins
    entry uncached_;              // a numbering too large to keep
    std::size_t bytes_ = 0;
    std::size_t tick_ = 0;
    std::size_t loads_ = 0;
};

}  // namespace voral::batch

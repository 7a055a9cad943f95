#pragma once
// Sequential numbering: residue n of a chain at position n, for chains numbered 1..N
// (AlphaFold models, predicted structures, choppings in sequence positions), so that no
// numbering file is read. The numbering is settled from the domains themselves.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "voral/input_kinds.h"
#include "voral/qav_domain.h"

namespace voral::batch {

// The chain and the length of the numbering that holds every range of domains, or why
// none can: a residue below 1 or with an insertion code, past nres (when given), ranges
// in two chains, or a numbering of more than max_residues positions. Segments that are no range (a whole chain) are
// left to the mapping, which finds no boundary of theirs, as in a numbering file.
struct sequential_plan {
    unsigned char chain = ' ';
    int count = 0;  // positions 1..count: nres, else the highest residue named
    std::string error;
};
sequential_plan plan_sequential(const std::vector<domain_loc>& domains, std::optional<int> nres, int max_residues);

// What map_boundaries does against the numbering 1..plan.count of plan.chain, without
// building it: each boundary rewritten to its 0-based position, unmatched segments (no
// range: a whole chain) returned in order.
std::vector<segment_ref> map_sequential(std::vector<domain_loc>& domains, const sequential_plan& plan);

// The numbering 1..plan.count of plan.chain itself, for a picture of the row; no path.
dssp_numbering sequential_numbering(const sequential_plan& plan);
// The sequential numberings of a run as records its rows share, by chain and length:
// a table's chains are of a few thousand lengths, and a picture of each row would
// otherwise build its own. Shared by the run's workers.
class sequential_records {
public:
    std::shared_ptr<const std::vector<brookn>> get(const sequential_plan& plan);

private:
    struct kept {
        unsigned char chain = 0;
        int count = -1;
        std::shared_ptr<const std::vector<brookn>> numbering;
    };
    std::mutex m_;
    std::vector<kept> places_ = std::vector<kept>(1024);
    std::size_t kept_bytes_ = 0;
};

// plan's numbering as a record: records', when given, else one of its own.
std::shared_ptr<const std::vector<brookn>> shared_sequential_numbering(const sequential_plan& plan,
                                                                       sequential_records* records);

}  // namespace voral::batch

#pragma once
// What a picture of a screened assignment needs: its domains' segments placed on the
// positions of the numbering they were screened against, with the residue labels they
// were written with. The engine fills one per row when asked (output_options::keep_map);
// the report, the viewer scripts and the Python plots draw from it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "voral/qav_domain.h"

namespace voral {

struct map_segment {
    int domain = 0;  // index into domain_map::domains
    brookn first;    // the boundaries as written: chain, number, insertion code
    brookn last;
    // 0-based positions in domain_map::numbering, first and last included; -1 for a
    // boundary the numbering does not hold (then matched is false).
    int start = -1;
    int end = -1;
    bool matched = false;
    // SEG_ALL, SEG_CHAIN or SEG_RANGE, as the domain's segment: first and last of a whole
    // chain or structure are the parser's stand-ins ({0, c, '?'}), not residues.
    int type = SEG_RANGE;
};

struct domain_map {
    std::vector<std::string> domains;   // identifiers, in the order written
    std::vector<map_segment> segments;  // in the order written, domain by domain
    // One entry per position; a break is break_entry. Shared by the rows of one
    // protein, which a report of many rows keeps once.
    std::shared_ptr<const std::vector<brookn>> numbering;
    std::string numbering_path;  // the file the numbering came from ("" when none was read)
    // What the numbering is known by, so that a report keeps each once without comparing
    // numberings: the reading of its file (dssp_numbering::serial); for a sequential
    // numbering, which no file holds, its chain and length, with sequential set. 0 and
    // not sequential: not known.
    std::uint64_t numbering_serial = 0;
    bool sequential = false;
    std::string structure_path;  // the structure file the assignment names, "" when it names none
    // Under sequential numbering, which names no chain, the chain of structure_path that
    // a segment without one is of: '\0', the file's own whatever its letter, or the one a
    // chain identifier (1cnsA) names when the file is its entry's (find_structure_file).
    char structure_chain = '\0';
};

// The numbering of a map, empty when it has none.
inline const std::vector<brookn>& numbering_of(const domain_map& map) {
    static const std::vector<brookn> none;
    return map.numbering ? *map.numbering : none;
}

}  // namespace voral

// A residue range of one chain turned into DSSP positions.
#include "voral/rdssp.h"
#include "voral/secondary_structure.h"

namespace voral {

range getse(const std::string& dsspfile, char cid, std::string first, std::string last) {
    if (first == "ALL") {
        int count = 0;
        range chain = chain_range(dsspfile, count, cid);
        // A chain the file does not hold has neither end.
        return chain.s > 0 ? chain : range{-1, -1};
    }
    brookn from = chse(first);
    brookn to = chse(last);
    from.cid = to.cid = static_cast<unsigned char>(cid);
    // An end that the file does not hold stays -1.
    range positions{-1, -1};
    const std::vector<brookn> residues = get_bn(dsspfile);
    for (std::size_t i = 0; i < residues.size(); ++i) {
        // A later match replaces an earlier one.
        if (residues[i] == from) positions.s = static_cast<int>(i) + 1;
        if (residues[i] == to) positions.e = static_cast<int>(i) + 1;
    }
    return positions;
}

}  // namespace voral

/*
 * Finds chains in the numbering from get_bn, which both functions read afresh from the file; count
 * covers all its entries, breaks included.
 */
#include "voral/rdssp.h"

namespace voral {

range chain_range(const std::string& path, int& count, char cid) {
    const std::vector<brookn> bn = get_bn(path);
    count = static_cast<int>(bn.size());
    const auto want = static_cast<unsigned char>(cid);
    std::size_t i = 0;
    while (i < bn.size() && bn[i].cid != want) ++i;
    // A chain that no residue line carries has no positions: (0, 0), which no stretch
    // reader accepts.
    if (i == bn.size()) return range{0, 0};
    range r{static_cast<int>(i) + 1, count};
    for (std::size_t j = i + 1; j < bn.size(); ++j) {
        // A break does not end the chain. The 0-based j equals the 1-based position before it: A,
        // A, break, B gives (1, 3).
        if (bn[j].cid != want && !is_break(bn[j])) {
            r.e = static_cast<int>(j);
            break;
        }
    }
    return r;
}

std::string chain_list(const std::string& path, int& count) {
    const std::vector<brookn> bn = get_bn(path);
    count = static_cast<int>(bn.size());
    std::string list;
    unsigned char last = '*';
    for (const brookn& b : bn) {
        // Only the last letter kept is compared, so chains A, B, A give "ABA".
        if (is_break(b) || b.cid == last) continue;
        list.push_back(static_cast<char>(b.cid));
        last = b.cid;
    }
    return list;
}

}  // namespace voral

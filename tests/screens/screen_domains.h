#pragma once
// Domains built in memory for the screens' tests.

#include <initializer_list>
#include <string>
#include <utility>

#include "voral/qav_domain.h"

namespace voral::test {

// A domain of residue-range segments on chain A, no insertion codes; each pair is a
// segment's first and last number (or position, once mapped).
inline domain_loc make_domain(std::initializer_list<std::pair<int, int>> segments, std::string id = "1abc") {
    domain_loc d;
    d.id = std::move(id);
    for (auto [s, e] : segments) {
        d.type.push_back(SEG_RANGE);
        d.start.push_back({s, 'A', ' '});
        d.end.push_back({e, 'A', ' '});
        d.reverse.push_back(0);
        d.length.push_back(0);
    }
    d.nobj = static_cast<int>(segments.size());
    return d;
}

}  // namespace voral::test

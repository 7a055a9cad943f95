/*
 * Writes one verdict word for a whole list: "FAIL " for a lone domain of four or more segments,
 * "PASS " for any other non-empty list, nothing for an empty one.
 */
#include "voral/single_domain.h"

namespace voral {

void single_domain_test(const std::vector<domain_loc>& domain, std::FILE* out) {
    const auto num_domains = domain.size();
    for (std::size_t j = 0; j < num_domains; ++j) {
        if (num_domains == 1 && domain[j].nobj >= 4)
            std::fputs("FAIL ", out);
        else if (j == 0)
            std::fputs("PASS ", out);
    }
}

}  // namespace voral

/*
 * Fails a list whose only domain has four or more segments, and writes the verdict's name and a
 * space, or nothing for an empty list.
 */
#include "voral/single_domain.h"

#include <string_view>

namespace voral {

verdict single_domain_verdict(const std::vector<domain_loc>& domain) {
    if (domain.empty()) return verdict::none;
    // A lone domain of 3 segments passes; two domains pass whatever their nobj.
    return domain.size() == 1 && domain[0].nobj >= 4 ? verdict::fail : verdict::pass;
}

void single_domain_test(const std::vector<domain_loc>& domain, std::FILE* out) {
    const verdict v = single_domain_verdict(domain);
    if (v == verdict::none) return;
    const std::string_view word = verdict_name(v);
    std::fwrite(word.data(), 1, word.size(), out);
    std::fputc(' ', out);
}

}  // namespace voral

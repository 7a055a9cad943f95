/*
 * Parses domain descriptions, with a selector choosing which directory file under a base path
 * applies, if any. The list reader calls back into the single-domain parser, which takes its text
 * from the same stream.
 */
#include "voral/getdomain_variants.h"

#include <string>

namespace voral {

int QAV_define2(domain_loc& dom, int& transformed, std::string_view base, int selector,
                std::FILE* in, std::FILE* msg, int& line) {
    // With base "/data", selector 1 gives "/data/dssp.directories"; other values than 0 and 1 turn
    // the file check off.
    domain_steps::dialect how;
    if (selector == 0 || selector == 1)
        how.dirfile = std::string(base) + (selector == 0 ? "/pdb.directories" : "/dssp.directories");
    else
        how.check = domain_steps::dialect::files::none;
    return domain_steps::define_domain(dom, transformed, in, msg, line, how);
}

int QAV_getdomain2(std::FILE* in, std::vector<domain_loc>& domains, int& count, int max,
                   int& transformed, std::string_view base, int selector, std::FILE* msg) {
    // Declared outside the callback so that the count carries on from one domain to the next.
    int line = 0;
    return domain_steps::read_domain_list(
        domains, count, max, transformed, msg,
        [&](domain_loc& dom, int& t) { return QAV_define2(dom, t, base, selector, in, msg, line); },
        domain_steps::file_list_messages);
}

}  // namespace voral

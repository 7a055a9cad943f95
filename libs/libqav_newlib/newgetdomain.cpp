/*
 * Parses domain descriptions in the two-file dialect, with the file check set to must_exist. The
 * list reader drives the single-domain parser through a callback, and both report to the same
 * message stream.
 */
#include "voral/getdomain_variants.h"

#include "voral/text_util.h"

namespace voral {

const char* QAV_newskiptononspace(const char* pos, std::FILE* msg) {
    return skiptononspace(pos, msg);
}

int QAV_newdefine(domain_loc& dom, int& transformed, std::FILE* in, std::FILE* msg, int& line) {
    domain_steps::dialect how;
    // Both settings must be in place before the call, as the shared parser takes its behaviour
    // from them.
    how.two_files = true;
    how.check = domain_steps::dialect::files::must_exist;
    return domain_steps::define_domain(dom, transformed, in, msg, line, how);
}

int QAV_newgetdomain(std::FILE* in, std::vector<domain_loc>& domains, int& count, int max,
                     int& transformed, std::FILE* msg) {
    // Captured by reference, so line numbers run on through the whole list.
    int line = 0;
    return domain_steps::read_domain_list(
        domains, count, max, transformed, msg,
        [&](domain_loc& dom, int& t) { return QAV_newdefine(dom, t, in, msg, line); },
        domain_steps::file_list_messages);
}

}  // namespace voral

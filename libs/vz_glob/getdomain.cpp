// The domain string reader.
#include <cstdio>

#include "voral/getdomain.h"
#include "voral/qavg_getdomain.h"
#include "voral/text_util.h"
#include "voral/vze_error.h"

namespace voral {

const char* qavg_skiptononspace(const char* pos, std::FILE* msg) { return skiptononspace(pos, msg); }

domain_steps::dialect string_reader_dialect() {
    domain_steps::dialect how;
    how.check = domain_steps::dialect::files::none;
    how.fold_case = false;
    how.reverse_marks = false;
    how.transformation_block = false;
    how.quiet_without_brace = true;
    how.in_place = true;
    return how;
}

int qavg_define(domain_loc& dom, int& transformed, std::string_view text, std::FILE* msg) {
    transformed = 0;
    // An empty text holds no line; a memory stream over it is not even needed.
    if (text.empty()) return 1;
    // The string is read as the file readers read their input, through a stream over
    // it, so lines, comments and limits are judged by the same code.
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!in) vze_error_fatal("qavg_getdomain", "cannot read the domain string");
    int line = 0;
    int r = domain_steps::define_domain(dom, transformed, in, msg, line, string_reader_dialect());
    std::fclose(in);
    if (r == domain_steps::unclosed) vze_error_fatal("qavg_getdomain", "error in format");
    return r;
}

int qavg_getdomain(std::string_view text, std::vector<domain_loc>& domains, int& count, int max,
                   int& transformed, std::FILE* msg) {
    return domain_steps::read_domain_list(
        domains, count, max, transformed, msg,
        [&](domain_loc& dom, int& t) { return qavg_define(dom, t, text, msg); },
        {nullptr, domain_steps::file_list_messages.failed});
}

}  // namespace voral

#pragma once
// The domain string reader: one domain line held in a string, in the restricted form
// the compactness measure is given. Keywords must be upper case, chain identifiers and
// insertion codes are kept as written, "REVERSE" is not a keyword (the record has no
// reverse or length arrays), the structure file is not checked, and the line must be
// ended by a newline and hold its "}".

#include <cstdio>
#include <string_view>
#include <vector>

#include "voral/getdomain.h"
#include "voral/qav_domain.h"

namespace voral {

// Reads the first domain line of text into dom: 0 when one was read, 1 when text ends
// before a newline, -1 on an error (reported on msg; a line without "{" silently). A
// line without "}" throws fatal_error after vze_error_fatal's report ("qavg_getdomain",
// "error in format"). Every call starts again at the beginning of text; transformed is set to 0.
int qavg_define(domain_loc& dom, int& transformed, std::string_view text, std::FILE* msg);

// As QAV_getdomain over qavg_define: a failed domain gives -1 without a further
// message, and a domain beyond max gives the file reader's failed-domain message. As
// each call rereads the same line, a max above 1 ends in the duplicate-identifier
// report.
int qavg_getdomain(std::string_view text, std::vector<domain_loc>& domains, int& count, int max,
                   int& transformed, std::FILE* msg);

// How this reader reads a domain line, as a dialect of the file reader's steps (for a
// caller that must tell beforehand whether a line would throw).
domain_steps::dialect string_reader_dialect();

// The token stepper of this reader, the same as QAV_skiptononspace.
const char* qavg_skiptononspace(const char* pos, std::FILE* msg);

}  // namespace voral

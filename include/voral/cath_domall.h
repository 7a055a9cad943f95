#pragma once
// CATH's domain boundary file (CathDomall, CDF 2.0): one line per chain, "1cnsA D02 F00
// 2 A 1 - A 87 - A 146 - A 243 - 1 A 88 - A 145 -": the chain name (PDB code and
// chain character, '0' for a chain without identifier), the numbers of domains and
// fragments, each domain as its number of segments and six fields per segment
// (chain, start number, start insertion code, chain, end number, end insertion code;
// '-' for no insertion code), then each fragment as six fields and "(NR)". Lines
// starting with '#' are comments; fields are separated by any run of blanks. A domain's
// segments lie on the line's chain (chain '0' of the name: a structure without chain
// identifiers, whose segments may name any chain); one on another chain makes the line
// an error. A UTF-8 byte order mark before the first line is dropped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voral/qav_domain.h"

namespace voral {

// One chain of the file: its domains as the domain parser would give them (identifier
// "<chain name><two-digit domain number>", e.g. 1cnsA01; every segment SEG_RANGE; chain
// '0' read as a blank; no structure file name), or, for a malformed line, the reason.
struct cath_chain {
    std::string name;  // the chain name as written (1cnsA), or what the line starts with
    int line = 0;      // 1-based line number in the file
    std::vector<domain_loc> domains;
    std::string error;  // empty when the line parsed; else "line N: <what is wrong>"
};

// Every chain line of text, in file order (comments and blank lines skipped). A line is
// read whole or not at all: counts that disagree with the fields present (one missing or
// one left over), a residue number outside int, or a field of the wrong form make it an
// error, and reading goes on with the next line. Fragments are checked, then dropped.
std::vector<cath_chain> read_cath_domall(std::string_view text);

// One line of such a file (without its line feed), number_of_line its 1-based number in
// the file; nothing for a comment or blank line. For readers that take a file line by line.
std::optional<cath_chain> read_cath_line(std::string_view line, int number_of_line);

}  // namespace voral

#pragma once
// Screening one input's domains into a row, and the two kinds of input that give
// domains: a domain description file and a chain of a CathDomall file.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "voral/input_kinds.h"
#include "voral/cath_domall.h"
#include "voral/chopping.h"
#include "voral/qav_domain.h"
#include "voral/screen_batch.h"
#include "voral/vzs_fenro_utils.h"

namespace voral::batch {

// A row whose screens that run are all ERROR, for reason.
screen_row error_row(std::string input, std::string code, std::string reason, const screen_options& options);

// Screens domains, as loaded, the way kesto and mirel do: maps their boundaries onto
// the numbering of the first domain's protein, then runs the tests the options ask for.
// A boundary not in the numbering, or an assignment the screens would read as
// something else (assignment_checks.h), makes an ERROR row that says what it is, or
// under options.checks.lenient the screens' verdict with a remark saying it.
screen_row screen_domains(std::string input, std::vector<domain_loc> domains, const numbering_lookup& lookup,
                          const screen_options& options);

// The same for the domains of one chain of a chopping table: code is the table's chain id
// (the numbering's lookup key), the domains' own identifiers are not read for it, and
// nres, where the table gives it, bounds sequential numbering. With overlap_line, two
// domains that hold one position of the numbering make an ERROR row told at that line
// (the chain's first), whatever options.checks.lenient says. The domains are placed and
// joined into runs where they are: the caller's records, which it may fill again.
screen_row screen_table_chain(std::string input, std::string code, std::vector<domain_loc>& domains,
                              std::optional<int> nres, std::optional<int> overlap_line, const numbering_lookup& lookup,
                              const screen_options& options);

// voral::screen_chopping of chain, whose domains are screened where they are (placed,
// joined into runs) and whose id the row takes: a record its caller reads into again.
screen_row screen_chopping_chain(chopping_chain& chain, const numbering_lookup& lookup, const screen_options& options);

// A domain description file ("-": standard input) screened. Every failure is an ERROR row.
screen_row screen_path(const std::string& path, const numbering_lookup& lookup, const screen_options& options);

// One chain of a CathDomall file: its error as an ERROR row, else its domains screened.
screen_row screen_chain(cath_chain chain, const numbering_lookup& lookup, const screen_options& options);

}  // namespace voral::batch

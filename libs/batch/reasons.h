#pragma once
// The words of a row's reason, all of them: what a failing screen found, what keeps
// an input from being screened, and the remarks a lenient run adds to a verdict. The
// readers' own messages (a line of a CathDomall file, the domain-file loader) stay
// with the readers.

#include <string>
#include <vector>

#include "voral/detail/ratio_text.h"
#include "voral/qav_domain.h"
#include "voral/small_insertion.h"

namespace voral::batch {

// What the screens would read as something else than the input means: the reason of
// the ERROR row it makes, and the remark on the classic verdict that a lenient run
// (--lenient) gives instead.
struct finding {
    std::string error;
    std::string remark;
};

// "1hpv-A2 (16 residues) in the gap of 1hpv-A1 (83), ratio 5.19 > 1.6"; a ratio that
// needs more decimals names the quotient: "..., ratio 1.60000002 > 1.6 (8/5 in single
// precision)".
std::string kesto_reason(const insertion_finding& f, const std::vector<domain_loc>& domains);

// "1ubi is the only domain, in 4 segments".
std::string mirel_reason(const domain_loc& lone);

// "1ubi A 1 _ to A 99 _, 1ubi-2 CHAIN B (a whole chain or structure has no boundaries
// to find)": the unmatched segments named by their boundaries as the file gave them;
// at most a handful, then how many more.
std::string unmatched_text(const std::vector<segment_ref>& unmatched, const std::vector<domain_loc>& as_read);

// "<list>:<line>: holds a NUL byte ...": a list line with a NUL in it.
std::string nul_in_line(const std::string& list, std::size_t line);

// An input without domains: kesto passes it, mirel gives no verdict.
std::string no_domain();

// A domain file with text but not one domain line (a binary file, UTF-16 text); the
// remark is on its "no domain".
finding no_domain_line(std::size_t bytes);

std::string out_of_memory();

// Boundaries not in the DSSP numbering at dssp_path, which a lenient run screens as the
// screens do.
finding not_in_numbering(const std::string& dssp_path, const std::string& which);

// Segments kesto's run-length test leaves in no run.
std::string dropped_overlaps(std::size_t count);

// Where no DSSP file could be had.
std::string no_dssp_place();
std::string no_dssp_in_dir(const std::string& code, const std::string& dir);
// tried: the first candidates the directories file gave, of count in all.
std::string no_dssp_through(const std::string& code, const std::string& dirfile, const std::string& lookup_said,
                            const std::vector<std::string>& tried, std::size_t count);
std::string no_structure_in_dir(const std::string& code, const std::string& dir);
// A file that holds no position to place a boundary on ('\0': all its chains).
std::string empty_numbering(const std::string& path, char chain);
// refused: "<path>: <the system's reason>".
std::string unreadable_dssp(const std::string& refused);
std::string unreadable_structure(const std::string& refused);

// Assignments the screens would read as something else (assignment_checks.h):
//  - two domains with one identifier, the earliest with a later copy (1-based numbers);
finding duplicate_id(const std::string& id, int first, int second);
//  - a domain of another protein than the first domain's;
finding several_proteins(const std::string& code, const std::string& other_id, const std::string& other_code);
//  - a chain letter that names a DSSP chain of another case: both_cases when the
//    numbering holds the letter as written too, so that one letter stands for two chains;
finding case_folded_chain(const std::string& id, char letter, char other_case, bool both_cases,
                          const std::string& dssp_path);
//  - a segment whose end comes before its start in the DSSP numbering.
finding end_before_start(const std::string& id, const std::string& segment);

// Residues that sequential numbering (residue n at position n) cannot place, in the
// domain that holds them; residue is written as the table writes it ("A:52A", "-3").
std::string not_sequential_below_one(const std::string& id, const std::string& residue);
std::string not_sequential_insertion(const std::string& id, const std::string& residue);
std::string past_residue_count(const std::string& id, const std::string& residue, int nres);
std::string not_sequential_chains(const std::string& id, char chain, char other);
// A chain longer than sequential numbering takes (numbering_options::max_residues): its
// residue count, or the residue of a domain that names one past the bound.
std::string residue_count_past_bound(long long nres, int bound);
std::string residue_past_bound(const std::string& id, const std::string& residue, int bound);
// What the reasons call the numbering when no file gave it.
std::string sequential_numbering_name();

// A chopping chain whose ranges name a chain of several characters, against a DSSP
// numbering, which names a chain by one.
std::string long_chain_in_dssp(const std::string& id, const std::string& chain);

// Measures (voral measure): a domain that names no structure file where no folder of
// structures is given; the screens' reason on a measured row whose screens gave ERROR;
// DSSP counts not made, and why.
std::string no_structure_named(const std::string& id);
std::string screens_said(const std::string& reason);
std::string no_dssp_counts(const std::string& why);

}  // namespace voral::batch

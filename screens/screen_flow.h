#pragma once
// The flow both screens run before their test: check the command line and VORALDIR,
// load the domain description file, find the protein's DSSP file through
// $VORALDIR/dssp_files, and map every segment boundary onto the DSSP numbering; and
// the end both share after their verdict.

#include <functional>
#include <vector>

#include "voral/qav_domain.h"

namespace voral {

// What the flow hands a screen's test.
struct screen_domains {
    // Every domain of the file, in file order, with start[k].n and end[k].n as
    // positions in the DSSP numbering.
    std::vector<domain_loc> domain;
    // Some boundary is not in the numbering: the verdict is over positions that mean
    // nothing, and the run says so by its status.
    bool unmatched = false;
};

// Runs the flow for the file named by the one argument. Messages go to standard
// output; the process ends here on a bad command line, an unset VORALDIR, or a protein
// without a DSSP file or whose DSSP file has no residue table; a domain file that
// cannot be loaded throws fatal_error, exhausted memory std::bad_alloc. A file with no domain gives no domains, without any lookup.
screen_domains screen_flow(int argc, char** argv);

// The exit status of a run whose verdict has been written: 0, or 3 when a boundary
// was not matched. Standard output is flushed here; when it cannot be written the
// verdict is lost, which is said on standard error, and the status is 1.
int screen_end(bool unmatched);

// A screen's main: runs body (which returns screen_end's status) and ends as the
// screens always ended where the library stops them: with the status of a fatal error
// the library has reported, or -1 after reporting exhausted memory. Returning from main
// flushes standard output as exit did.
int screen_main(const std::function<int()>& body);

}  // namespace voral
